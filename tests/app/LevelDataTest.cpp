// The mission map's loader: a good map goes in whole, a bad one is refused with the file, the
// place and the reason; and the map the game ships keeps the promises the missions rely on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/LevelData.h"
#include "missions/MissionCatalogue.h"
#include "npc/AI.h"
#include "platform/app/AssetLocator.h"
#include "platform/core/FieldData.h"
#include "platform/core/Fields.h"
#include "platform/math/Math.h"

namespace fo {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::json;

// The smallest map that goes in: each group as many enemies as its mission's kills, sentries on
// the open ground (group 3: two and a patroller with a two-waypoint route, and a friend beside
// them), a building west of the spawn points and a crate east of them.
Json GoodMap() {
  // Tests change one entry of this map and expect one message, so everything else in it must stay
  // valid, or another fault could be reported first.
  Json map;
  map["materials"] = Json::array();
  for (const char* name : {"Ground", "U1", "U2", "U3", "U4", "U5"})
    map["materials"].push_back({{"name", name}, {"color", {0.5, 0.5, 0.5}}});
  map["uniforms"] = {"U1", "U2", "U3", "U4", "U5"};
  // The messages name these boxes by index: 0 the ground, 1 the tower, 2 the crate. A position is
  // the box's centre, so the ground, 1 high and centred at -0.5, has its top at 0 and reaches 40
  // out from the middle. The tower stands from 0 to 4 and the crate from 0 to 1.
  map["geometry"] = Json::array(
      {{{"kind", "ground"},
        {"position", {0, -0.5, 0}},
        {"size", {80, 1, 80}},
        {"material", "Ground"}},
       {{"name", "Tower"},
        {"kind", "building"},
        {"position", {-10, 2, -10}},
        {"size", {6, 4, 6}},
        {"yaw", 45},
        {"material", "U1"}},
       {{"kind", "crate"}, {"position", {35, 0.5, -10}}, {"size", {2, 1, 2}}, {"material", "U2"}}});
  map["ladders"] =
      Json::array({{{"name", "Roof"}, {"bottom", {0, 0, 2}}, {"top", {0, 4, 2}}, {"yaw", 180}}});
  // The list is spelled out with Json::array because bare braces around a name and a value make an
  // object. The case below that expects "explosives: expected a list" is written with just such
  // braces.
  map["explosives"] = Json::array({{{"position", {3, 0, 3}}}});
  map["spawnPoints"] = Json::array();
  map["groups"] = Json::array();
  // Groups count from 0 and missions from 1, so group m belongs to mission m + 1. Spawn points
  // stand in a row along x from 0 to 29, with the group's enemies behind them from z = 5 on, clear
  // of the tower and the crate.
  for (int m = 0; m < 30; ++m) {
    map["spawnPoints"].push_back({{"position", {m, 0, 0}}, {"rotation", {0, 90, 0}}});
    Json group = {{"enemies", Json::array()}};
    // Exactly as many enemies as the mission asks for, so taking one away makes the group too
    // small.
    for (int k = 0; k < FindMission(m + 1)->kills; ++k)
      group["enemies"].push_back({{"route", {{m, 0, 5 + k}}}, {"ai", {{"standWatch", true}}}});
    if (m == 3) {
      group["allies"] = Json::array({{{"route", {{m, 0, 1}}}, {"ai", {{"factionNum", 1}}}}});
      // Replaces the third enemy rather than adding one, which keeps the count at the mission's
      // three kills. Waypoints are numbered from 1, so a first waypoint of 2 is the last one of
      // this route.
      group["enemies"][2] = {{"route", {{1, 0, 1}, {2, 0, 2}}},
                             {"ai", {{"firstWaypoint", 2}, {"huntPlayer", false}}}};
    }
    map["groups"].push_back(group);
  }
  return map;
}

// Expects the text to be refused and returns the reason for the caller to match. The check is an
// EXPECT because a fatal one cannot be used in a function that returns a value. A failure quotes
// 80 characters, as some of the texts are huge.
std::string Problem(const std::string& text) {
  std::string error;
  EXPECT_FALSE(ParseLevelData(text, "map.json", error).has_value()) << text.substr(0, 80);
  return error;
}

TEST(LevelData, AGoodMapGoesInWhole) {
  std::string error;
  // The map goes through text, so the test takes the same way in as a file's contents.
  auto map = ParseLevelData(GoodMap().dump(), "map.json", error);
  ASSERT_TRUE(map) << error;
  EXPECT_EQ(map->spawnPoints.size(), 30u);
  EXPECT_EQ(map->groups[3].enemies.size(), 3u);
  EXPECT_EQ(map->groups[3].enemies[2].route.size(), 2u);
  EXPECT_EQ(map->groups[3].enemies[2].ai["firstWaypoint"], 2);
  ASSERT_EQ(map->groups[3].allies.size(), 1u);
  EXPECT_EQ(map->groups[3].allies[0].ai["factionNum"], 1);
  // Group 0 has no "allies" entry at all: leaving it out means no friends and is no fault.
  EXPECT_TRUE(map->groups[0].allies.empty());
  EXPECT_FLOAT_EQ(map->groups[0].enemies[0].hitPoints, 100.0f) << "the soldier's default";
  EXPECT_EQ(map->boxes[0].kind, LevelBoxKind::kGround);
  EXPECT_FLOAT_EQ(map->spawnPoints[2].rotation.y, 90.0f);
  ASSERT_EQ(map->ladders.size(), 1u);
  EXPECT_EQ(map->ladders[0].top, Vec3(0.0f, 4.0f, 2.0f));
  EXPECT_FLOAT_EQ(map->ladders[0].yaw, 180.0f);
  ASSERT_EQ(map->explosives.size(), 1u);
  EXPECT_FLOAT_EQ(map->explosives[0].hitPoints, 10.0f) << "a barrel's default";
}

TEST(LevelData, ABadMapNamesTheFileThePlaceAndTheReason) {
  struct Case {
    const char* pointer;  // where the good map is changed
    Json value;           // null with erase: the entry is removed
    bool erase;
    const char* message;
  };
  // Each row spoils one place of the good map. A pointer to an entry that is not there, such as
  // /lighting or /ladders/0/rungs, adds it, which is how unknown names are tried. The whole
  // numbers just past an int's range, 2147483648 and -2147483649, must be refused instead of
  // wrapping round. Two ladder tops, 0.5 and 60, miss the allowed height on either side, while the
  // third is high enough but 4 across from its foot.
  const Case cases[] = {
      {"/groups/3/enemies/2/route", Json::array(), false,
       "map.json: groups[3].enemies[2].route: needs at least one waypoint"},
      {"/groups/0/enemies/0/route/0",
       {1, 2},
       false,
       "map.json: groups[0].enemies[0].route[0]: expected [x, y, z], got [1,2]"},
      {"/groups/0/enemies/0/route/0/1", "up", false,
       "groups[0].enemies[0].route[0][1]: expected a number"},
      {"/groups/0/enemies/0/ai/flyHigh", true, false,
       "groups[0].enemies[0].ai.flyHigh: not a setting of an enemy's brain"},
      {"/groups/0/enemies/0/ai/standWatch", "yes", false,
       "groups[0].enemies[0].ai.standWatch: expected true or false"},
      {"/groups/3/enemies/2/ai/firstWaypoint", 3, false,
       "groups[3].enemies[2].ai.firstWaypoint: the route has 2 waypoint(s), got 3"},
      {"/groups/3/enemies/2/ai/firstWaypoint", 0, false,
       "groups[3].enemies[2].ai.firstWaypoint: must be at least 1"},
      {"/groups/3/enemies/2/ai/firstWaypoint", 1.5, false, "expected a whole number, got 1.5"},
      // Past what an int holds: the largest unsigned 64-bit number read as -1 and went in.
      {"/groups/3/enemies/2/ai/firstWaypoint", 18446744073709551615u, false,
       "ai.firstWaypoint: must be a whole number from -2147483648 to 2147483647, got "
       "18446744073709551615"},
      {"/groups/0/enemies/0/ai/factionNum", 2147483648, false,
       "ai.factionNum: must be a whole number from -2147483648 to 2147483647"},
      {"/groups/0/enemies/0/ai/factionNum", -2147483649, false,
       "ai.factionNum: must be a whole number from -2147483648 to 2147483647"},
      {"/groups/0/enemies/0/ai/tauntChance", 2, false, "ai.tauntChance: must be from 0 to 1"},
      {"/groups/0/enemies/0/ai", Json::array(), false,
       "groups[0].enemies[0].ai: expected an object"},
      {"/groups/0/enemies/0/hitPoints", 0, false,
       "groups[0].enemies[0].hitPoints: must be above 0"},
      {"/groups/0/enemies/0/route", {}, true, "groups[0].enemies[0].route: is missing"},
      {"/groups/3/allies/0/ai/sneakRangeMod", -1, false,
       "groups[3].allies[0].ai.sneakRangeMod: must be at least 0"},
      {"/groups/3/allies", {{"route", {{1, 0, 1}}}}, false, "groups[3].allies: expected a list"},
      {"/groups/29", {}, true, "map.json: groups: needs 30 enemy groups, one per mission, got 29"},
      {"/spawnPoints/0", {}, true, "spawnPoints: needs 30 spawn points, one per mission, got 29"},
      {"/spawnPoints/4/rotation", {0, 90}, false, "spawnPoints[4].rotation: expected [x, y, z]"},
      {"/uniforms/4", {}, true, "uniforms: needs at least 5 materials, got 4"},
      {"/uniforms/1", "Camouflage", false, "uniforms[1]: no material named \"Camouflage\""},
      {"/materials/1/name", "Ground", false, "materials[1].name: a second material named"},
      {"/materials/0/color", {2, 0, 0}, false, "materials[0].color[0]: must be from 0 to 1"},
      {"/materials/0/texture", "marble", false,
       "materials[0].texture: no texture named \"marble\""},
      {"/materials/0/tile", {0.9, 0}, false, "materials[0].tile: both must be above 0"},
      {"/materials/0/tile", {0.9}, false, "materials[0].tile: expected [across, up] in metres"},
      {"/materials/0/variation", 1.5, false, "materials[0].variation: must be from 0 to 1"},
      {"/geometry/0/kind", "tower", false,
       "geometry[0].kind: expected ground, building, wall or crate"},
      {"/geometry/0/size", {1, 0, 1}, false, "geometry[0].size: every edge must be above 0"},
      {"/geometry/0/material", "Marble", false, "geometry[0].material: no material named"},
      {"/lighting", "noon", false, "map.json: lighting: not a known entry here"},
      {"/ladders/0/top", {0, 0.5, 2}, false, "ladders[0].top: must stand from 1 to 50 above"},
      {"/ladders/0/top", {0, 60, 2}, false, "ladders[0].top: must stand from 1 to 50 above"},
      {"/ladders/0/top", {0, 4, 6}, false, "ladders[0].top: must stand within 3 across"},
      {"/ladders/0/bottom", {}, true, "ladders[0].bottom: is missing"},
      {"/ladders/0/width", 0, false, "ladders[0].width: must be from 0.3 to 3"},
      {"/ladders/0/rungs", 9, false, "ladders[0].rungs: not a known entry here"},
      {"/explosives/0/hitPoints", 0, false, "explosives[0].hitPoints: must be above 0"},
      {"/explosives", {{"position", {1, 0, 1}}}, false, "explosives: expected a list"},
      {"/groups", {}, true, "map.json: groups: is missing"},
      {"/soldier",
       {{"head", {{"slowMotionChance", -1}}}},
       false,
       "soldier.head.slowMotionChance: must be from 0 to 1"},
  };
  for (const Case& c : cases) {
    Json map = GoodMap();
    const Json::json_pointer where(c.pointer);
    // Removal goes through the parent, by index in a list and by key in an object. Taking out
    // /groups/29 leaves 29 groups, while taking out /groups removes the entry itself, and the two
    // give different messages.
    if (c.erase) {
      Json& parent = map[where.parent_pointer()];
      if (parent.is_array()) {
        parent.erase(std::stoul(where.back()));
      } else {
        parent.erase(where.back());
      }
    } else {
      // Assigning through a pointer replaces the value or creates the missing entry.
      map[where] = c.value;
    }
    EXPECT_THAT(Problem(map.dump()), HasSubstr(c.message)) << c.pointer;
  }
}

// A group short of its mission's kills was won, and paid, at once (0/0 with an empty one).
TEST(LevelData, AGroupShortOfItsMissionsKillsIsRefused) {
  struct Case {
    int group;
    std::size_t keep;  // enemies kept of the group
    const char* message;
  };
  // Mission 1 asks for two kills: keeping one enemy and keeping none check both "1 enemy" and "0
  // enemies". Mission 30 is one short of its 15.
  for (const Case& c : {
           Case{0, 1,
                "map.json: groups[0].enemies: mission 1 asks for 2 kills, but its group "
                "has 1 enemy"},
           Case{0, 0, "groups[0].enemies: mission 1 asks for 2 kills, but its group has 0 enemies"},
           Case{29, 14, "groups[29].enemies: mission 30 asks for 15 kills, but its group has 14"},
       }) {
    Json map = GoodMap();
    Json& enemies = map["groups"][static_cast<std::size_t>(c.group)]["enemies"];
    // Enemies go from the end of the list, so those that stay keep their index.
    while (enemies.size() > c.keep)
      enemies.erase(enemies.size() - 1);
    EXPECT_THAT(Problem(map.dump()), HasSubstr(c.message)) << c.group << " " << c.keep;
  }
  // Mission 1 now has three enemies for two kills, which goes in: the kills are a minimum. The
  // third is a copy of the first, so two soldiers on one spot are no fault either.
  Json map = GoodMap();
  map["groups"][0]["enemies"].push_back(map["groups"][0]["enemies"][0]);
  std::string error;
  EXPECT_TRUE(ParseLevelData(map.dump(), "map.json", error)) << "more than the kills: " << error;
}

// Bodies stand on the level: the player fell through a spawn point below the ground for the
// whole countdown, and a soldier inside a building or off the map could never be killed.
TEST(LevelData, BodiesArePlacedOnTheLevelInsideNothing) {
  struct Case {
    const char* pointer;
    Json position;
    const char* message;  // empty: it goes in
  };
  // The tower's half edge is 3, so turned by 45 degrees it reaches 3 * 1.414 = 4.24 along the
  // axes. The point 4.1 from its centre along z is inside, while the one 2.8 off on both axes is
  // 3.96 out towards a flat side, past 3, and clear. At height -0.5 a body is within the ground
  // box, at -3 beneath it. A height of 0.5 is under the allowed 1, and x = 45 is past the ground's
  // edge at 40.
  for (const Case& c : {
           Case{"/spawnPoints/4/position",
                {-10, 0, -10},
                "spawnPoints[4].position: inside geometry[1] (\"Tower\", a building)"},
           // The tower is turned by 45 degrees: its corner at 3, 3 from the centre sticks out
           // no more, and 0, 4.1 is within it.
           Case{"/spawnPoints/4/position", {-7.2, 0, -7.2}, ""},
           Case{"/spawnPoints/4/position", {-10, 0, -5.9}, "inside geometry[1]"},
           Case{"/spawnPoints/4/position",
                {4, -0.5, 0},
                "spawnPoints[4].position: below the ground: under the top of geometry[0] (a "
                "ground) at 0"},
           Case{"/spawnPoints/4/position",
                {4, -3, 0},
                "spawnPoints[4].position: below the ground: under everything of the map here"},
           Case{"/spawnPoints/4/position",
                {4, 3, 0},
                "spawnPoints[4].position: floats 3 above the top of geometry[0] (a ground), at "
                "most 1 may be"},
           Case{"/spawnPoints/4/position", {4, 0.5, 0}, ""},
           Case{"/spawnPoints/4/position", {-10, 4, -10}, ""},  // on the tower's roof
           Case{"/spawnPoints/29/position",
                {45, 0, 0},
                "spawnPoints[29].position: over nothing: off the map"},
           Case{"/groups/2/enemies/1/route/0",
                {35, 0.2, -10},
                "groups[2].enemies[1].route[0]: inside geometry[2] (a crate)"},
           Case{"/groups/2/enemies/1/route/0", {35, 1, -10}, ""},  // on the crate
           Case{"/groups/2/enemies/1/route/0",
                {0, 0, 90},
                "groups[2].enemies[1].route[0]: over "
                "nothing: off the map"},
           Case{"/groups/3/allies/0/route/0",
                {-10, 1, -10},
                "groups[3].allies[0].route[0]: inside geometry[1]"},
           // Only where a soldier is put counts: it walks its route on the navigation mesh.
           Case{"/groups/3/enemies/2/route/1", {-10, 1, -10}, ""},
       }) {
    Json map = GoodMap();
    map[Json::json_pointer(c.pointer)] = c.position;
    std::string error;
    const bool loaded = ParseLevelData(map.dump(), "map.json", error).has_value();
    // An empty message marks a position that must be accepted; the others must fail with theirs.
    if (*c.message == '\0') {
      EXPECT_TRUE(loaded) << c.pointer << " " << c.position << ": " << error;
    } else {
      EXPECT_FALSE(loaded) << c.pointer << " " << c.position;
      EXPECT_THAT(error, HasSubstr(c.message)) << c.pointer << " " << c.position;
    }
  }
}

// The long text takes three places where it is quoted back for different reasons: an unknown
// material, an unknown kind and a value of the wrong type. The dots after the letters prove that
// it was cut, not left out.
TEST(LevelData, MessagesQuoteOnlyAnExcerptOfALongValue) {
  const std::string long_text(100000, 'k');
  for (const char* pointer : {"/uniforms/1", "/geometry/0/kind", "/spawnPoints/4/rotation"}) {
    Json map = GoodMap();
    map[Json::json_pointer(pointer)] = long_text;
    const std::string error = Problem(map.dump());
    EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
    EXPECT_THAT(error, HasSubstr("kkk...")) << error.substr(0, 400);
  }
  // Here the long text is the name of an entry instead of a value, and names must be cut as well.
  Json map = GoodMap();
  map[long_text] = 1;
  EXPECT_LT(Problem(map.dump()).size(), 400u) << "an unknown entry's name";
}

TEST(LevelData, TextThatIsNoMapIsRefusedWithoutEndingTheGame) {
  // The text is 16 characters long, so column 17 is the place just after its end, where more was
  // expected.
  EXPECT_THAT(Problem("{\"groups\": [1, 2"),
              HasSubstr("map.json: line 1, column 17: not valid JSON: "));
  // 1e400 is well-formed but larger than a double can hold, so this covers a number out of range
  // rather than a slip in the syntax.
  EXPECT_THAT(Problem("{\"spawnPoints\": [[1e400, 0, 0]]}"), HasSubstr("map.json: not valid JSON"));
  EXPECT_THAT(Problem("[]"), HasSubstr("map.json: the map: expected an object"));
  // The 65th bracket is the first beyond 64 levels, so the refusal comes there, however many
  // thousands follow.
  EXPECT_EQ(Problem(std::string(70000, '[')),
            "map.json: line 1, column 65: nested deeper than 64 levels");
  EXPECT_THAT(Problem(""), HasSubstr("map.json: line 1, column 1: not valid JSON"));
  std::string error;
  // A file that cannot be read is refused through the same error text, led by the path that was
  // asked for.
  EXPECT_FALSE(LoadLevelData("/nonexistent/map.json", error));
  EXPECT_EQ(error, "/nonexistent/map.json: cannot be read");
}

// A map may hold kMaxMapBoxes boxes and kMaxMapBytes bytes and no more: past them it is refused
// (a map of 10,000 crates once took minutes to load), from text and from a file alike.
TEST(LevelData, AMapPastItsBoxesOrItsBytesIsRefused) {
  // Builds a good map with exactly this many boxes, counting the three it starts with.
  const auto with_boxes = [](std::size_t count) {
    Json map = GoodMap();
    // Small crates in rows in the ground's far corner, clear of everyone's place.
    for (std::size_t i = map["geometry"].size(); i < count; ++i) {
      // Rows of 64, each crate 0.1 wide and 0.2 from the next. The last of 4096 is in row 63 at
      // place 63, so its centre is at -24 + 63 * 0.2 = -11.4 on both axes, still short of the
      // spawn points at z = 0.
      map["geometry"].push_back({{"kind", "crate"},
                                 {"position",
                                  {-24.0 + static_cast<double>(i % 64) * 0.2, 0.5,
                                   -24.0 + static_cast<double>(i / 64) * 0.2}},
                                 {"size", {0.1, 1, 0.1}},
                                 {"material", "Ground"}});
    }
    return map.dump();
  };
  // Pads the map with spaces, which JSON ignores after the value, so the length is the one thing
  // that changes. The count must not be below the map's own length, or resize would cut it.
  const auto with_bytes = [](std::size_t count) {
    std::string text = GoodMap().dump();
    text.resize(count, ' ');
    return text;
  };
  struct Case {
    std::string text;
    const char* refusal;  // null: it goes in
  };
  // Both limits are tried at the last value that goes in and at the first that does not.
  const Case cases[] = {
      {with_boxes(kMaxMapBoxes), nullptr},
      {with_boxes(kMaxMapBoxes + 1),
       "map.json: geometry: a map holds at most 4096 boxes, got 4097"},
      {with_bytes(kMaxMapBytes), nullptr},
      {with_bytes(kMaxMapBytes + 1),
       "map.json: byte 1048577: a map holds at most 1048576 bytes (1 MiB)"},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<LevelData> map = ParseLevelData(c.text, "map.json", error);
    if (c.refusal == nullptr) {
      EXPECT_TRUE(map.has_value()) << error;
    } else {
      EXPECT_FALSE(map.has_value());
      EXPECT_EQ(error, c.refusal);
    }
  }
  std::string error;
  const std::optional<LevelData> full = ParseLevelData(with_boxes(kMaxMapBoxes), "map.json", error);
  ASSERT_TRUE(full.has_value()) << error;
  // Every box must arrive: a loader that accepted the map but dropped some would fail here.
  EXPECT_EQ(full->boxes.size(), kMaxMapBoxes);

  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / "level_data_too_large.json";
  // Three times the limit still gives byte 1048577, as the message names the first byte too many
  // and not the file's size.
  std::ofstream(file, std::ios::binary) << with_bytes(3 * kMaxMapBytes);
  EXPECT_FALSE(LoadLevelData(file, error).has_value());
  EXPECT_EQ(error, file.string() + ": byte 1048577: a map holds at most 1048576 bytes (1 MiB)");
  // Opening the file again empties it first, so it now holds exactly the limit.
  std::ofstream(file, std::ios::binary) << with_bytes(kMaxMapBytes);
  EXPECT_TRUE(LoadLevelData(file, error).has_value()) << error;
  std::filesystem::remove(file);
}

// ---- the map the game ships ----

struct ShippedMap : ::testing::Test {
  // Loads the map on the first call and shares it among the tests of a process. If loading fails,
  // the test that asked first records the error, and the map is then an empty one.
  static const LevelData& Map() {
    static const LevelData map = [] {
      std::string error;
      auto loaded = LoadLevelData(AssetPath("levels/mission_map.json"), error);
      EXPECT_TRUE(loaded) << error;
      return loaded.value_or(LevelData{});
    }();
    return map;
  }
  // Looks down on the map and leaves height out, so a point on a roof counts as inside too. A
  // point exactly on a wall's line is outside.
  static bool InsideABox(const Vec3& point) {
    for (const LevelBox& box : Map().boxes) {
      // Everyone stands over the ground, so counting it would put every point inside.
      if (box.kind == LevelBoxKind::kGround) continue;
      const Vec3 low = box.position - box.size * 0.5f;
      const Vec3 high = box.position + box.size * 0.5f;
      if (point.x > low.x && point.x < high.x && point.z > low.z && point.z < high.z) return true;
    }
    return false;
  }
};

TEST_F(ShippedMap, EveryGroupHoldsAtLeastTheKillsOfItsFirstStar) {
  ASSERT_EQ(Map().groups.size(), 30u);
  for (const MissionTerms& mission : AllMissions()) {
    // Missions are numbered from 1 and groups from 0, hence the one taken off.
    EXPECT_GE(Map().groups[static_cast<std::size_t>(mission.number - 1)].enemies.size(),
              static_cast<std::size_t>(mission.kills))
        << "mission " << mission.number;
  }
}

TEST_F(ShippedMap, LaterMissionsMixSentriesPatrollersAndHunters) {
  for (int m = 13; m <= 30; ++m) {
    int sentries = 0, patrollers = 0, hunters = 0;
    for (const LevelEnemy& enemy : Map().groups[m - 1].enemies) {
      // The order decides where a soldier counts: one that hunts is a hunter even with a single
      // waypoint, one that stands watch is a sentry even with a longer route, and what is left
      // walks a route. A setting the map leaves out reads as false.
      if (enemy.ai.value("huntPlayer", false)) {
        ++hunters;
      } else if (enemy.ai.value("standWatch", false) || enemy.route.size() == 1) {
        ++sentries;
      } else {
        ++patrollers;
      }
    }
    EXPECT_TRUE(sentries > 0 && patrollers > 0 && hunters > 0) << "mission " << m;
  }
}

// Goes over whole routes, where the loader looks only at the place a soldier is put: it accepts a
// later waypoint inside a building, so that is caught here for the shipped map.
TEST_F(ShippedMap, NobodyStartsOrWalksInsideABuildingOrACrate) {
  for (std::size_t m = 0; m < Map().spawnPoints.size(); ++m)
    EXPECT_FALSE(InsideABox(Map().spawnPoints[m].position)) << "spawn point " << m + 1;
  for (std::size_t m = 0; m < Map().groups.size(); ++m) {
    for (const auto* soldiers : {&Map().groups[m].enemies, &Map().groups[m].allies}) {
      for (const LevelEnemy& soldier : *soldiers) {
        for (const Vec3& waypoint : soldier.route)
          EXPECT_FALSE(InsideABox(waypoint)) << "mission " << m + 1;
      }
    }
  }
}

TEST_F(ShippedMap, SomeLaterMissionsGiveThePlayerTwoFriendsBesideHisSpawnPoint) {
  int missions = 0;
  for (std::size_t m = 0; m < Map().groups.size(); ++m) {
    const auto& allies = Map().groups[m].allies;
    if (allies.empty()) continue;
    ++missions;
    EXPECT_GE(m + 1, 15u) << "friends come in the later missions";
    // Fatal, so that a wrong count ends the test instead of repeating itself for the following
    // missions.
    ASSERT_EQ(allies.size(), 2u) << "mission " << m + 1;
    for (const LevelEnemy& friend_soldier : allies) {
      // The fallback of 0 makes a friend without a faction fail, so the map has to say it.
      EXPECT_EQ(friend_soldier.ai.value("factionNum", 0), 1) << "mission " << m + 1;
      EXPECT_TRUE(friend_soldier.ai.value("followOnUse", false)) << "mission " << m + 1;
      EXPECT_LT(glm::distance(friend_soldier.route[0], Map().spawnPoints[m].position), 5.0f)
          << "mission " << m + 1;
    }
  }
  // Without this a map with no friends at all would pass, because the loop skips groups that have
  // none.
  EXPECT_GE(missions, 3);
}

// Ties the names the loader lets through to the brain's own fields: renaming a field without its
// setting, or allowing a setting that has no field, fails here before a map uses it.
TEST(LevelData, EveryBrainSettingAMapMayGiveIsAFieldOfTheBrain) {
  AI brain;
  for (std::string_view name : AiSettingNames())
    EXPECT_TRUE(FindField(brain, name).has_value()) << name;
}

TEST_F(ShippedMap, EveryBrainSettingGoesIntoTheBrainOfTheSameName) {
  for (std::size_t m = 0; m < Map().groups.size(); ++m) {
    for (const auto* soldiers : {&Map().groups[m].enemies, &Map().groups[m].allies}) {
      for (const LevelEnemy& soldier : *soldiers) {
        // A new brain for each soldier, so no setting carries over from the one before.
        AI brain;
        EXPECT_EQ(ApplyFieldData(brain, soldier.ai), "") << "mission " << m + 1;
        // A soldier without a faction in the map is expected to have 1, which then has to be the
        // brain's own default.
        EXPECT_EQ(brain.factionNum, soldier.ai.value("factionNum", 1)) << "mission " << m + 1;
      }
    }
  }
}

// Each ladder stands against a building, just off one of its walls, and rises above its roof, so
// the roof can be reached; the climber faces the wall.
TEST_F(ShippedMap, EveryLadderLeadsOntoARoof) {
  ASSERT_GE(Map().ladders.size(), 4u);
  for (const LevelLadder& ladder : Map().ladders) {
    const Vec3 facing = Forward(Euler(0.0f, ladder.yaw, 0.0f));
    const Vec3 wall = ladder.bottom + facing * 0.5f;  // half a step towards the wall
    const LevelBox* leant_on = nullptr;
    for (const LevelBox& box : Map().boxes) {
      const Vec3 low = box.position - box.size * 0.5f;
      const Vec3 high = box.position + box.size * 0.5f;
      // The point half a step ahead must be within a building's outline, while the foot of the
      // ladder is checked below to be within none. Together they put the ladder at most 0.5 from
      // the wall it faces.
      if (box.kind == LevelBoxKind::kBuilding && wall.x > low.x && wall.x < high.x &&
          wall.z > low.z && wall.z < high.z) {
        leant_on = &box;
      }
    }
    // Fatal because the roof's height is read through this pointer next.
    ASSERT_NE(leant_on, nullptr) << ladder.name << " leans on no building";
    EXPECT_FALSE(InsideABox(ladder.bottom)) << ladder.name << " stands inside something";
    // The centre plus half the height: a building centred at 2 and 4 high has its roof at 4, so
    // its ladder must end between 4.5 and 5.5.
    const float roof = leant_on->position.y + leant_on->size.y * 0.5f;
    EXPECT_GT(ladder.top.y, roof + 0.5f) << ladder.name;
    EXPECT_LT(ladder.top.y, roof + 1.5f) << ladder.name;
  }
}

// Barrels stand in the open, clear of every spawn point and waypoint.
TEST_F(ShippedMap, BarrelsStandClearOfEveryoneSPath) {
  ASSERT_GE(Map().explosives.size(), 6u);
  // Barrels belong to the map and not to a mission, so each one is measured against the spawn
  // points of every mission and the enemy routes of every group.
  for (const LevelExplosive& barrel : Map().explosives) {
    EXPECT_FALSE(InsideABox(barrel.position)) << barrel.name;
    for (const LevelSpawnPoint& point : Map().spawnPoints)
      EXPECT_GT(glm::distance(point.position, barrel.position), 1.5f) << barrel.name;
    for (const LevelGroup& group : Map().groups) {
      for (const LevelEnemy& enemy : group.enemies) {
        for (const Vec3& waypoint : enemy.route)
          EXPECT_GT(glm::distance(waypoint, barrel.position), 1.5f) << barrel.name;
      }
    }
  }
}

}  // namespace
}  // namespace fo
