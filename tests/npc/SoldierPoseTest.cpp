// The soldier's figure moves as its Animator says: feet together at ease, strides that swap
// feet when walking and reach further running, the rifle at the shoulder and pointing ahead
// when attacking, the hands on the rifle throughout, and at death a fall that ends on the
// ground and stays there.
#include <gtest/gtest.h>

#include <string>

#include "npc/SoldierFigure.h"
#include "npc/SoldierPose.h"
#include "platform/animation/Animator.h"
#include "platform/core/CoreTestSupport.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/render/MuzzleFlash.h"

namespace fo {
namespace {

// States as the brain's controller names them, entered by "AnimState" from any state.
std::shared_ptr<const AnimatorController> Controller() {
  auto controller = std::make_shared<AnimatorController>();
  const char* names[] = {"Idle", "Walk", "Run", "Attack"};
  const float lengths[] = {2.0f, 1.0f, 0.6f, 0.35f};
  for (int i = 0; i < 4; ++i) {
    controller->clips.push_back({names[i], lengths[i], i != 3, {}});
    controller->states.push_back({names[i], i, 1.0f});
    controller->transitions.push_back(
        {-1, i, {{"AnimState", ConditionMode::kEquals, i}}, false, 1.0f, 0.1f});
  }
  controller->parameters.push_back({"AnimState", false, 0});
  return controller;
}

class SoldierPoseTest : public ::testing::Test {
 protected:
  SoldierPoseTest() {
    testing::LoadTestScene(engine_, [this](Scene& scene) {
      GameObject& enemy = scene.CreateObject("Soldier");
      health_ = &enemy.AddComponent<CharacterHealth>();
      const auto paint = MakeMaterial("Paint", Vec4(0.5f));
      figure_ = BuildSoldierFigure(enemy, {paint, paint, paint, paint, paint});
      animator_ = &figure_.model->AddComponent<Animator>();
      animator_->controller = Controller();
    });
  }

  Vec3 At(const std::string& name) const {
    return figure_.model->FindChild("Armature")->FindChild(name)->transform().position();
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
      engine_.RunFrame();
  }
  // The furthest the feet get apart along the facing over `seconds`, and whether each foot led.
  struct Strides {
    float widest = 0.0f;
    bool leftLed = false;
    bool rightLed = false;
  };
  Strides Watch(float seconds) {
    Strides strides;
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      engine_.RunFrame();
      const float apart = At("LeftBoot").z - At("RightBoot").z;
      strides.widest = std::max(strides.widest, std::abs(apart));
      strides.leftLed = strides.leftLed || apart > 0.15f;
      strides.rightLed = strides.rightLed || apart < -0.15f;
    }
    return strides;
  }
  void ExpectHandsOnTheRifle() const {
    SCOPED_TRACE(std::string(animator_->GetCurrentStateInfo().name));
    EXPECT_LT(glm::length(At("RightHand") - At("Grip")), 0.09f) << "the right hand at the grip";
    EXPECT_LT(glm::length(At("LeftHand") - At("Handguard")), 0.12f)
        << "the left hand under the handguard";
  }

  Engine engine_;
  CharacterHealth* health_ = nullptr;
  SoldierFigure figure_;
  Animator* animator_ = nullptr;
};

TEST_F(SoldierPoseTest, EachStateShowsInTheFigure) {
  Run(1.0f);
  EXPECT_GT(figure_.pose->idleWeight, 0.95f);
  EXPECT_LT(std::abs(At("LeftBoot").z - At("RightBoot").z), 0.05f) << "at ease, feet together";
  EXPECT_GT(At("Head").y, 1.5f);
  ExpectHandsOnTheRifle();

  animator_->SetInteger("AnimState", 1);
  Run(0.5f);
  const Strides walk = Watch(1.0f);
  EXPECT_GT(figure_.pose->walkWeight, 0.95f);
  EXPECT_GT(walk.widest, 0.3f);
  EXPECT_TRUE(walk.leftLed && walk.rightLed) << "the feet take turns";
  ExpectHandsOnTheRifle();

  animator_->SetInteger("AnimState", 2);
  Run(0.5f);
  const Strides run = Watch(1.0f);
  EXPECT_GT(figure_.pose->runWeight, 0.95f);
  EXPECT_GT(run.widest, walk.widest + 0.15f) << "a run reaches further";
  EXPECT_GT(At("Head").z - At("Hips").z, 0.05f) << "leaning into the run";

  animator_->SetInteger("AnimState", 3);
  Run(0.6f);
  EXPECT_GT(figure_.pose->aimWeight, 0.95f);
  const Vec3 muzzle = At("Muzzle");
  EXPECT_GT(muzzle.y, 1.3f) << "the rifle at the shoulder";
  EXPECT_GT(muzzle.z - At("Grip").z, 0.45f) << "pointing ahead";
  EXPECT_LT(std::abs(muzzle.y - At("Grip").y), 0.12f) << "level";
  ExpectHandsOnTheRifle();

  // Each shot kicks the rifle back and then lets it return.
  const float before = At("Muzzle").z;
  figure_.muzzle->Flash();
  Run(1.0f / 60.0f);
  EXPECT_LT(At("Muzzle").z, before - 0.02f);
  Run(0.5f);
  EXPECT_NEAR(At("Muzzle").z, before, 0.01f);
}

TEST_F(SoldierPoseTest, ADeadSoldierFallsAndStaysDown) {
  animator_->SetInteger("AnimState", 1);
  Run(0.5f);
  EXPECT_GT(At("Head").y, 1.4f);
  health_->ApplyDamage({.damage = 500.0f});
  ASSERT_TRUE(health_->dead);
  Run(0.3f);
  EXPECT_GT(At("Head").y, 0.8f) << "still going over";
  Run(1.2f);
  EXPECT_LT(At("Head").y, 0.45f) << "on the ground";
  EXPECT_GT(At("Head").y, 0.05f) << "not under it";
  EXPECT_FLOAT_EQ(figure_.pose->fallen, 1.0f);
  const Vec3 lying = At("Head");
  Run(10.0f);
  EXPECT_LT(glm::length(At("Head") - lying), 0.02f) << "and lies there";
}

}  // namespace
}  // namespace fo
