// The minimap: world points land where a map turned with the player puts them, the marks follow
// the shown icons, and a hidden map's camera draws nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/CoreTestSupport.h"
#include "platform/minimap/MiniMapDisplay.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

// ToMap gives the offset from the player as a fraction of the reach, x to his right and y ahead. A
// point 20 m east is 20 / 40 = 0.5: on x when he faces north, on y when he faces east. Height
// plays no part, neither the point's nor the tilt of the forward direction.
TEST(MiniMapProjection, PointsLandWhereTheTurnedMapPutsThem) {
  struct Case {
    std::string what;
    Vec3 forward;
    Vec3 point;
    Vec2 expected;
  };
  // The player at (10, 0, 20), 40 m to the rim.
  const std::vector<Case> cases{
      {"ahead, facing north", kForward, {10, 0, 40}, {0.0f, 0.5f}},
      {"to the east, facing north", kForward, {30, 5, 20}, {0.5f, 0.0f}},
      {"to the east, facing east: ahead", kRight, {30, 0, 20}, {0.0f, 0.5f}},
      {"to the north, facing east: on the left", kRight, {10, 0, 40}, {-0.5f, 0.0f}},
      {"to the north, facing south: behind", -kForward, {10, 0, 40}, {0.0f, -0.5f}},
      {"facing north-east, a point north-east",
       glm::normalize(Vec3(1, 0, 1)),
       Vec3(10, 0, 20) + glm::normalize(Vec3(1, 0, 1)) * 20.0f,
       {0.0f, 0.5f}},
      {"looking down at the ground still turns by the heading",
       glm::normalize(Vec3(0, -1, 1)),
       {10, 0, 60},
       {0.0f, 1.0f}},
      {"on the rim", kForward, {10, 0, -20}, {0.0f, -1.0f}},
  };
  for (const Case& c : cases) {
    const MiniMapProjection projection{{10, 0, 20}, c.forward, 40.0f};
    const Vec2 on_map = projection.ToMap(c.point);
    EXPECT_NEAR(on_map.x, c.expected.x, 1e-5f) << c.what;
    EXPECT_NEAR(on_map.y, c.expected.y, 1e-5f) << c.what;
  }
  const MiniMapProjection projection{{0, 0, 0}, kForward, 40.0f};
  // Three times the reach away, so the unlimited answer would be -3; ToMapWithin shortens it to
  // length 1 and keeps its direction.
  const Vec2 far = projection.ToMapWithin({0, 0, -120});
  EXPECT_NEAR(far.y, -1.0f, 1e-5f) << "beyond reach: at the rim, in its direction";
  // Each component is only 30 / 40 = 0.75, yet the length is about 1.06. Limiting the axes
  // separately would leave this point outside the round map.
  EXPECT_NEAR(glm::length(projection.ToMapWithin({30, 0, 30})), 1.0f, 1e-5f);
}

// Builds a small scene with a player facing east, a map on a canvas and three soldiers, then runs
// one frame so that each test starts with the marks already laid out.
class MiniMapTest : public ::testing::Test {
 protected:
  MiniMapTest() {
    // The store and the height go in before the scene is loaded, so they are there when the map's
    // components start.
    engine_.services().prefs = &prefs_;
    prefs_.SetReal("MinimapCameraHeight", 75.0f);
    testing::LoadTestScene(engine_, [this](Scene& scene) {
      player_ = &scene.CreateObject("Player");
      player_->transform().setPosition({10.0f, 0.0f, 20.0f});
      player_->transform().setRotation(glm::angleAxis(glm::radians(90.0f), kUp));  // east
      GameObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      GameObject& panel = canvas.AddChild("MiniMapCircle");
      // The panel is 280 units square, which gives the 140 unit half-width that the mark tests
      // count from.
      panel.AddComponent<UiRect>().AnchorAt(Vec2(1.0f, 0.0f), Vec2(-180.0f, 30.0f), Vec2(280.0f));
      map_ = &panel.AddComponent<MiniMap>();
      // The map is centred on this object and turned by its heading, so the player has to exist
      // before the map is set up.
      map_->target = player_;
      for (int i = 0; i < 3; ++i) {
        GameObject& soldier = scene.CreateObject("Soldier " + std::to_string(i));
        icons_.push_back(&soldier.AddComponent<MiniMapIcon>());
      }
    });
    // The icons move only after loading, so the frame below is what brings the marks to these
    // places.
    Place(0, {30, 0, 20});   // 20 m ahead of the player, who faces east
    Place(1, {10, 0, 0});    // 20 m to his right
    Place(2, {-90, 0, 20});  // far behind
    engine_.RunFrame();
  }

  void Place(int icon, Vec3 at) {
    icons_[static_cast<std::size_t>(icon)]->transform().setPosition(at);
  }
  // The index is a place in the row of marks, not a soldier's number: once icons are hidden, the
  // same index can stand for another soldier.
  UiRect& Mark(int index) const {
    return *map_->gameObject()
                .FindChild("Marks")
                ->child(static_cast<std::size_t>(index))
                ->GetComponent<UiRect>();
  }

  Engine engine_;
  PreferenceStore prefs_{":memory:"};
  // The scene owns these objects; the pointers are filled while it loads and are good only as long
  // as it stays loaded.
  GameObject* player_ = nullptr;
  MiniMap* map_ = nullptr;
  std::vector<MiniMapIcon*> icons_;
};

TEST_F(MiniMapTest, MarksStandWhereTheIconsAreAndGoWithThem) {
  ASSERT_EQ(map_->marksShown(), 3);
  // 140 units from the middle to the rim, less half a mark.
  const float reach = 140.0f - icons_[0]->size * 0.5f;
  EXPECT_NEAR(Mark(0).anchoredPosition.x, 0.0f, 1e-3f);
  EXPECT_NEAR(Mark(0).anchoredPosition.y, -reach * 0.5f, 1e-3f) << "ahead is up (minus y)";
  EXPECT_NEAR(Mark(1).anchoredPosition.x, reach * 0.5f, 1e-3f) << "right is right";
  EXPECT_NEAR(Mark(1).anchoredPosition.y, 0.0f, 1e-3f);
  // Soldier 2 is 100 m behind, well past the radius, so his mark is held at the full reach. Plus y
  // is down the screen.
  EXPECT_NEAR(Mark(2).anchoredPosition.y, reach, 1e-3f) << "far behind: at the rim below";

  // An icon can drop out in two ways, by its component being disabled or by its whole object being
  // inactive, and both must free its mark at the next frame.
  icons_[1]->setEnabled(false);  // a soldier who died
  icons_[0]->gameObject().SetActive(false);
  engine_.RunFrame();
  EXPECT_EQ(map_->marksShown(), 1);
  // The remaining icon moves up into the first mark, and the spare mark stays in the hierarchy
  // with its image switched off.
  EXPECT_NEAR(Mark(0).anchoredPosition.y, reach, 1e-3f) << "the one left, far behind";
  EXPECT_FALSE(Mark(1).gameObject().GetComponent<Image>()->enabled());
}

TEST_F(MiniMapTest, TheCameraLooksDownAtThePlayerFromTheStoredHeightAndHidesWithTheMap) {
  // The fixture makes no object of this name; it appears as a result of the map being in the
  // scene.
  GameObject* eye = engine_.scene()->Find("MiniMapCamera");
  ASSERT_NE(eye, nullptr);
  const Camera* camera = eye->GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->orthographic);
  EXPECT_NEAR(camera->orthographicSize, map_->radius, 1e-5f);
  // x and z come from the player, and 75 is the height stored in the preferences by the fixture.
  EXPECT_NEAR(glm::length(eye->transform().position() - Vec3(10.0f, 75.0f, 20.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(eye->transform().forward(), -kUp), 1.0f, 1e-5f);
  // Looking straight down, world up is parallel to the view and cannot settle the camera's roll,
  // so the player's heading does. He faces east, which is kRight.
  EXPECT_NEAR(glm::dot(eye->transform().up(), kRight), 1.0f, 1e-5f) << "his heading is up";
  // No frame runs between these switches and the checks, so the camera must follow the map at
  // once, not at its next update.
  map_->gameObject().SetActive(false);
  EXPECT_FALSE(eye->activeInHierarchy());
  map_->gameObject().SetActive(true);
  EXPECT_TRUE(eye->activeInHierarchy());
}

}  // namespace
}  // namespace fo
