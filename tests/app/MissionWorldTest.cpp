// The mission map against its navigation mesh: every body the map places must stand where a
// soldier's agent finds the mesh, checked when the map is loaded, before any scene is built.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/LevelData.h"
#include "app/MissionWorld.h"
#include "missions/MissionCatalogue.h"
#include "platform/navigation/Navigation.h"

namespace fo {
namespace {

using ::testing::HasSubstr;

// Open ground with one low wall across it, too narrow on top for anyone to walk; everybody on
// the ground south of it.
LevelData Yard() {
  LevelData level;
  level.boxes.push_back({"Ground", LevelBoxKind::kGround, {0, -0.5f, 0}, {40, 1, 40}, 0, "G"});
  level.boxes.push_back({"Low Wall", LevelBoxKind::kWall, {0, 0.6f, 10}, {10, 1.2f, 0.6f}, 0, "G"});
  for (int m = 0; m < kMapMissionCount; ++m) {
    level.spawnPoints.push_back({{m - 15.0f, 0, -10}, {0, 0, 0}});
    LevelGroup group;
    for (int k = 0; k < FindMission(m + 1)->kills; ++k)
      group.enemies.push_back({"", 100, {{m - 15.0f, 0, k - 5.0f}}, nlohmann::json::object()});
    level.groups.push_back(group);
  }
  return level;
}

TEST(MissionWorld, EveryBodyOfTheMapStandsOnTheNavigationMesh) {
  struct Case {
    const char* what;
    void (*change)(LevelData&);
    const char* message;  // empty: all is well
  };
  for (const Case& c : {
           Case{"as built", [](LevelData&) {}, ""},
           Case{"a spawn point on the wall",
                [](LevelData& level) {
                  level.spawnPoints[3].position = {2, 1.2f, 10};
                },
                "yard.json: spawnPoints[3].position: not on the navigation mesh"},
           Case{"an enemy on the wall",
                [](LevelData& level) {
                  level.groups[1].enemies[2].route[0] = {-3, 1.2f, 10};
                },
                "yard.json: groups[1].enemies[2].route[0]: not on the navigation mesh"},
           Case{"a friend far above the ground",
                [](LevelData& level) {
                  level.groups[20].allies.push_back({"", 100, {{0, 3, 0}}, {}});
                },
                "yard.json: groups[20].allies[0].route[0]: not on the navigation mesh"},
           Case{"a patroller's later waypoint on the wall",
                [](LevelData& level) {
                  level.groups[4].enemies[0].route.push_back({2, 1.2f, 10});
                },
                ""},
           Case{"no geometry at all", [](LevelData& level) { level.boxes.clear(); },
                "yard.json: geometry: no navigation mesh can be baked from it"},
       }) {
    LevelData level = Yard();
    c.change(level);
    NavigationWorld navigation;
    const std::string problem = CheckLevelNavigation(navigation, level, "yard.json");
    if (*c.message == '\0') {
      EXPECT_EQ(problem, "") << c.what;
    } else {
      EXPECT_THAT(problem, HasSubstr(c.message)) << c.what;
    }
  }
}

// The game's own map passes, and the check bakes it as the mission does: the mission's bake
// afterwards takes the mesh the check made.
TEST(MissionWorld, TheShippedMapPassesOnTheMeshTheMissionBakes) {
  ASSERT_EQ(LoadMissionMap(), "");
  NavigationWorld navigation;
  EXPECT_EQ(CheckLevelNavigation(navigation, MissionMap(), "mission_map.json"), "");
  std::string error;
  ASSERT_TRUE(navigation.Bake(LevelNavBoxes(MissionMap()), NavBakeSettings{}, error)) << error;
  EXPECT_TRUE(navigation.lastBakeReused());
}

}  // namespace
}  // namespace fo
