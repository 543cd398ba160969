// The first-person view: each firearm's model is its shop picture's shape in three dimensions,
// on the first-person layer; the feedback over the view shows the crosshair, the hit marker and
// the hurt glow on the side the shot came from.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/CoreTestSupport.h"
#include "platform/kit/Kit.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MuzzleFlash.h"
#include "platform/render/WorldBatch.h"
#include "platform/ui/Ui.h"
#include "player_view/FirearmModels.h"
#include "player_view/FirearmShape.h"
#include "player_view/FirstPersonView.h"
#include "player_view/ImpactMarks.h"
#include "player_view/ViewFeedback.h"

namespace fo {
namespace {

// Checks what the player sees from his own eyes: the weights that place the hurt glow, the firearm
// models, the feedback drawn over the view, the scope that replaces the model, and the bullet
// marks left on surfaces. The weights are tested as a plain function; the rest are components in a
// loaded scene, where a test changes the vitals or weapon, runs frames and reads which children
// are shown. The glow's weights and alphas share one edge order: top, right, bottom, left.
TEST(HurtEdges, TheGlowIsOnTheSideTheShotCameFrom) {
  struct Case {
    std::string what;
    Vec3 toAttacker;
    std::array<float, 4> weights;  // top, right, bottom, left
  };
  // At 45 degrees a unit direction has equal parts ahead and to the right, each √0.5, about 0.707.
  const float half = std::sqrt(0.5f);
  // Height is dropped before the direction is normalised: (-4, 3, 0) gives the left edge a full 1,
  // not 4 / 5. Straight above leaves no horizontal direction at all, so every edge gets 0.5
  // instead of a division by zero.
  const std::vector<Case> cases{
      {"ahead", {0, 0, 10}, {1, 0, 0, 0}},
      {"behind", {0, 2, -10}, {0, 0, 1, 0}},
      {"on the right", {4, 0, 0}, {0, 1, 0, 0}},
      {"on the left, above", {-4, 3, 0}, {0, 0, 0, 1}},
      {"ahead and to the right", {5, 0, 5}, {half, half, 0, 0}},
      {"straight above: every edge a little", {0, 8, 0}, {0.5f, 0.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    const auto weights = HurtEdgeWeights(kForward, kRight, c.toAttacker);
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_NEAR(weights[i], c.weights[i], 1e-5f) << c.what << " edge " << i;
  }
  // Turned to face east, a shot from the north comes from the left.
  const auto east = HurtEdgeWeights(kRight, -kForward, {0, 0, 10});
  // Facing +x, his right is -z, so an attacker at +z is on his left, which is index 3.
  EXPECT_NEAR(east[3], 1.0f, 1e-5f);
}

// Builds the models of firearms 1 to 6 side by side. The two vectors are filled in step, so index
// i in either belongs to firearm number i + 1.
class FirstPersonViewTest : public ::testing::Test {
 protected:
  FirstPersonViewTest() {
    testing::LoadTestScene(engine_, [this](Scene& scene) {
      GameObject& holder = scene.CreateObject("Weapons");
      for (int number = 1; number <= 6; ++number) {
        GameObject& firearm = holder.AddChild("Firearm " + std::to_string(number));
        flashes_.push_back(&AddFirearmModel(firearm, number, kFirstPersonLayer));
        firearms_.push_back(&firearm);
      }
    });
  }

  Engine engine_;
  std::vector<GameObject*> firearms_;
  std::vector<MuzzleFlash*> flashes_;
};

TEST_F(FirstPersonViewTest, EachFirearmIsItsPicturesShapeOnTheFirstPersonLayer) {
  std::vector<float> lengths;
  for (std::size_t i = 0; i < firearms_.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const FirearmShape& shape = FirearmShapeOf(number);
    const GameObject& model = *firearms_[i]->FindChild("Model");
    const auto renderers = model.GetComponentsInChildren<MeshRenderer>(true);
    // The empty box is the starting value for Union, so the result spans the gun's parts alone and
    // not the origin as well.
    Aabb gun = Aabb::Empty();
    for (const MeshRenderer* renderer : renderers) {
      EXPECT_EQ(renderer->gameObject().layer(), kFirstPersonLayer) << renderer->gameObject().name();
      EXPECT_FALSE(renderer->castShadows);
      const std::string& name = renderer->gameObject().name();
      // Hands, sleeves and the flash are left out because they could reach past the stock or the
      // muzzle and falsify the length measured below.
      const bool gun_part = name.find("Hand") == std::string::npos &&
                            name.find("Sleeve") == std::string::npos && name != "Flash";
      if (gun_part) gun = gun.Union(WorldBounds(*renderer));
    }
    // The shape decides which parts exist. A drum rules out both magazine and tube; without one, a
    // magazine length above 0 gives a magazine and exactly 0 gives a tube.
    EXPECT_EQ(model.FindChild("Scope") != nullptr, shape.scope) << number;
    EXPECT_EQ(model.FindChild("Drum") != nullptr, shape.drum) << number;
    EXPECT_EQ(model.FindChild("Magazine") != nullptr, !shape.drum && shape.magazine > 0.0f)
        << number;
    EXPECT_EQ(model.FindChild("Tube") != nullptr, !shape.drum && shape.magazine == 0.0f) << number;
    EXPECT_NE(model.FindChild("RightHand"), nullptr);
    // The muzzle flash sits at the barrel's end, pointing ahead.
    EXPECT_NEAR(flashes_[i]->transform().position().z, gun.max.z, 0.02f) << number;
    // Stock to muzzle in proportion to the picture: 60 pixels of stock, then body and barrel.
    lengths.push_back((gun.max.z - gun.min.z) / (60.0f + shape.body + shape.barrel));
  }
  for (float ratio : lengths)
    EXPECT_NEAR(ratio, lengths.front(), lengths.front() * 0.03f);
}

// A player and a full-size feedback panel on a canvas. The player stays at the origin, unrotated,
// so +z is ahead of him and -x is to his left.
class ViewFeedbackTest : public ::testing::Test {
 protected:
  ViewFeedbackTest() {
    testing::LoadTestScene(engine_, [this](Scene& scene) {
      GameObject& player = scene.CreateObject("Player");
      vitals_ = &player.AddComponent<PlayerVitals>();
      GameObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      GameObject& panel = canvas.AddChild("MainPanel");
      panel.AddComponent<UiRect>().Stretch();
      GameObject& feedback = panel.AddChild("ViewFeedback");
      feedback.AddComponent<UiRect>().Stretch();
      feedback_ = &feedback.AddComponent<ViewFeedback>();
      feedback_->vitals = vitals_;
      feedback_->view = &player;
    });
    // One frame runs here so that the feedback has updated once before a test looks at its
    // children.
    engine_.RunFrame();
  }
  // Reads whether the child's Image is enabled, not whether the object is active. The child has to
  // exist, as the lookup is dereferenced unchecked.
  bool Shown(const char* name) const {
    return feedback_->gameObject().FindChild(name)->GetComponent<Image>()->enabled();
  }
  // Counts 60 frames to the second and drops any fraction of a frame, so callers that wait for
  // something to end ask for a little more than its duration.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
      engine_.RunFrame();
  }

  Engine engine_;
  PlayerVitals* vitals_ = nullptr;
  ViewFeedback* feedback_ = nullptr;
};

TEST_F(ViewFeedbackTest, TheCrosshairGoesWhileAimingAndTheMarksFade) {
  EXPECT_TRUE(Shown("Crosshair"));
  EXPECT_FALSE(Shown("HitMarker"));
  vitals_->zoomed = true;
  engine_.RunFrame();
  EXPECT_FALSE(Shown("Crosshair")) << "the sights take its place";
  vitals_->zoomed = false;

  feedback_->ShowHit();
  engine_.RunFrame();
  EXPECT_TRUE(Shown("HitMarker"));
  // The extra 0.05 seconds is about three frames, enough to be past the end of the marker's time.
  Run(ViewFeedback::kHitMarkerSeconds + 0.05f);
  EXPECT_FALSE(Shown("HitMarker"));

  feedback_->ShowHurt({-10.0f, 1.0f, 0.0f});  // from the left of a player facing north
  engine_.RunFrame();
  EXPECT_TRUE(Shown("HurtLeft"));
  EXPECT_FALSE(Shown("HurtRight"));
  EXPECT_FALSE(Shown("HurtTop"));
  // Index 3 is the left edge. The value is taken one frame after the hit, as the level that the
  // fade is measured against.
  const float early = feedback_->hurtAlphas()[3];
  Run(0.5f);
  EXPECT_LT(feedback_->hurtAlphas()[3], early * 0.6f) << "fading";
  // With the half second before, this makes 1.1 seconds since the hit, just past the second the
  // glow lasts.
  Run(0.6f);
  EXPECT_FALSE(Shown("HurtLeft")) << "gone after a second";

  // ShowHurt is not called this time: the damage reaches the feedback through the vitals, which
  // pass on where the shot came from.
  vitals_->ApplyDamage(10.0f, {0.0f, 1.5f, 30.0f});  // a shot from ahead, through the vitals
  engine_.RunFrame();
  EXPECT_TRUE(Shown("HurtTop"));
  EXPECT_FALSE(Shown("HurtBottom"));
}

// The view depends on two things, aiming and the selected weapon. The test turns aiming on once
// and leaves it on, so the change at the end can only come from switching weapons.
TEST(ViewFeedbackScope, AimingAScopedFirearmLooksThroughTheScopeInsteadOfAtTheModel) {
  Engine engine;
  PlayerVitals* vitals = nullptr;
  PlayerArsenal* arsenal = nullptr;
  GameObject* weapon_view = nullptr;
  ViewFeedback* feedback = nullptr;
  testing::LoadTestScene(engine, [&](Scene& scene) {
    GameObject& player = scene.CreateObject("Player");
    vitals = &player.AddComponent<PlayerVitals>();
    weapon_view = &player.AddChild("WeaponCamera");
    GameObject& holder = player.AddChild("Weapons");
    arsenal = &holder.AddComponent<PlayerArsenal>();
    for (int number : {1, 2, 3}) {  // two scoped rifles, then a carbine with iron sights
      auto& weapon = holder.AddChild("Firearm").AddComponent<WeaponHandler>();
      weapon.weaponNumber = number;
      weapon.carried = true;
      arsenal->weapons.emplace_back(weapon);
    }
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    feedback = &canvas.AddChild("ViewFeedback").AddComponent<ViewFeedback>();
    feedback->vitals = vitals;
    feedback->arsenal = arsenal;
    feedback->weaponView = weapon_view;
  });
  engine.RunFrame();
  // Weapons are selected counting from 1: further down, 3 picks the last of the three.
  ASSERT_TRUE(arsenal->SelectWeapon(1));
  vitals->zoomed = true;
  engine.RunFrame();
  EXPECT_TRUE(feedback->scoped());
  // The scope overlay and the weapon camera swap places: while one is active the other is not.
  EXPECT_TRUE(feedback->gameObject().FindChild("ScopeView")->activeSelf());
  EXPECT_FALSE(weapon_view->activeSelf()) << "the model out of the way";
  ASSERT_TRUE(arsenal->SelectWeapon(3));
  engine.RunFrame();
  EXPECT_FALSE(feedback->gameObject().FindChild("ScopeView")->activeSelf()) << "iron sights";
  // Still aiming, but through iron sights, so the model has to be visible again.
  EXPECT_TRUE(weapon_view->activeSelf());
}

TEST(ImpactMarksTest, HolesSitOnTheSurfaceAndTheOldestIsReusedFirst) {
  Engine engine;
  ImpactMarks* marks = nullptr;
  testing::LoadTestScene(engine, [&marks](Scene& scene) {
    marks = &scene.CreateObject("ImpactMarks").AddComponent<ImpactMarks>();
  });
  const GameObject& holder = marks->gameObject();
  // The marks exist as children as soon as the scene has loaded, and marking moves them rather
  // than creating more. A fatal assertion, because the lookups by index below rely on that count.
  ASSERT_EQ(holder.childCount(), static_cast<std::size_t>(ImpactMarks::kMarks));
  marks->Mark({1.0f, 1.5f, 5.0f}, {0.0f, 0.0f, -1.0f}, false);  // a wall facing the shooter
  // This reference stays valid through the test, since a reused mark is the same object in a new
  // place.
  const GameObject& first = *holder.child(0);
  // The hit is at z = 5 and the surface normal is -z, so lifting the mark 0.01 along the normal
  // gives 4.99. Lying exactly in the surface, it would compete with it for the same depth.
  EXPECT_NEAR(glm::length(first.transform().position() - Vec3(1.0f, 1.5f, 4.99f)), 0.0f, 1e-4f)
      << "a centimetre off the wall, on the shooter's side";
  EXPECT_NEAR(glm::dot(first.transform().forward(), kForward), 1.0f, 1e-4f) << "facing into it";
  EXPECT_TRUE(first.FindChild("Hole")->activeSelf());
  // Starts at 1 because the first mark is already made, so this uses up the pool exactly. Even
  // numbers are hits on a body, which is why child 2 is the one checked for having no hole.
  for (int i = 1; i < ImpactMarks::kMarks; ++i)
    marks->Mark({0.0f, 0.0f, 0.0f}, kUp, i % 2 == 0);
  EXPECT_FALSE(holder.child(2)->FindChild("Hole")->activeSelf()) << "a body keeps no hole";
  // One mark more than the pool holds, so it wraps round to child 0.
  marks->Mark({7.0f, 0.0f, 0.0f}, kUp, false);
  // The counter gives all marks ever made and goes on past the pool's size.
  EXPECT_EQ(marks->marksMade(), ImpactMarks::kMarks + 1);
  EXPECT_NEAR(first.transform().position().x, 7.0f, 1e-4f) << "the oldest mark moved";
}

}  // namespace
}  // namespace fo
