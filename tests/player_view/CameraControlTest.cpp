// The camera rig's rules on a rig of its own: the angle clamp, how fast the roll levels, the
// look roll at each time scale, the strafe and lean roll it settles at, the landing dip's shape
// and its zoomed share, the window after an abrupt move, and the animation reset near a clip's end.
// The motor stands still (disabled) and each case writes what the motor would report.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/kit/Kit.h"
#include "platform/kit/KitTestSupport.h"
#include "platform/math/Math.h"
#include "player_view/PlayerView.h"

namespace fo {
namespace {

struct Rig : ::testing::Test {
  testing::KitRun run;
  PlayerRig rig;
  CameraControl* camera = nullptr;
  PlayerMotor* motor = nullptr;
  AimDownSights* sights = nullptr;
  OriginShifter* shifter = nullptr;

  Rig() {
    run.Load([this](Scene& scene) {
      rig = BuildPlayerRig(scene, PlayerRigSettings{});
      rig.motor->setEnabled(false);
      shifter = &rig.body->AddComponent<OriginShifter>();
      shifter->shiftDistance = 1e9f;  // only the case about it shifts the world
      scene.CreateObject("Crate").transform().setPosition({120.0f, 0.0f, 5.0f});
    });
    camera = rig.cameraControl;
    motor = rig.motor;
    sights = rig.sights;
  }
  float Now() { return static_cast<float>(run.engine().clock().time); }
  // The camera node's roll as a signed angle, degrees.
  float Roll() const {
    return DeltaAngle(0.0f, EulerAngles(camera->transform().localRotation()).z);
  }
  void Seconds(float seconds) { run.Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
};

TEST(CameraControlClamp, TakesTheRemainderWithItsSignThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  for (const Case& c :
       {Case{370.0f, -360.0f, 360.0f, 10.0f}, Case{-370.0f, -360.0f, 360.0f, -10.0f},
        Case{725.0f, -25.0f, 85.0f, 5.0f}, Case{100.0f, -25.0f, 85.0f, 85.0f},
        Case{-400.0f, -25.0f, 85.0f, -25.0f}, Case{-30.0f, -25.0f, 85.0f, -25.0f}}) {
    EXPECT_FLOAT_EQ(CameraControl::ClampAngle(c.angle, c.min, c.max), c.expected)
        << c.angle << " in [" << c.min << ", " << c.max << "]";
  }
}

TEST_F(Rig, TheRollLevelsFastInTheFirstSecondThenAtTheSightsSpeeds) {
  struct Case {
    float after;  // seconds since the scene loaded
    bool underwater;
    float expected;
  };
  for (const Case& c : {Case{0.5f, false, 32.0f}, Case{0.5f, true, 32.0f},
                        Case{1.5f, false, sights->rollReturnSpeed},
                        Case{1.5f, true, sights->underwaterRollReturnSpeed}}) {
    camera->viewUnderwater = c.underwater;
    do {
      run.Frames(1);
    } while (run.engine().clock().timeSinceSceneLoad() < c.after);
    EXPECT_FLOAT_EQ(camera->returnSpeedAmt, c.expected)
        << "after " << c.after << " s, underwater " << c.underwater;
  }
}

TEST_F(Rig, LookRollFollowsTheTimeScale) {
  struct Case {
    bool sprinting;
    float timeScale;
    bool underwater;
    float expected;
  };
  const float normal = sights->lookRoll;
  const float slow = sights->slowMotionLookRoll;
  const float water = sights->underwaterLookRoll;
  for (const Case& c :
       {Case{true, 1.0f, false, 0.0f}, Case{true, 0.5f, false, -500.0f * slow},
        Case{false, 1.0f, false, -100.0f * normal}, Case{false, 0.5f, false, -250.0f * slow},
        Case{false, 0.5f, true, -100.0f * water}, Case{false, 1.0f, true, -100.0f * water}}) {
    motor->sprinting = c.sprinting;
    camera->viewUnderwater = c.underwater;
    run.engine().setTimeScale(c.timeScale);
    run.Frames(2);
    EXPECT_FLOAT_EQ(camera->lookRollAmt, c.expected)
        << "sprinting " << c.sprinting << ", time scale " << c.timeScale << ", underwater "
        << c.underwater;
    EXPECT_FLOAT_EQ(camera->rollAmt,
                    c.sprinting ? sights->sprintStrafeRoll : sights->walkStrafeRoll);
  }
}

TEST_F(Rig, StrafingAndLeaningSettleTheRollWhereTheyPushIt) {
  struct Case {
    float sideInput;
    bool sprinting;
    float leanRoll;
    float expected;  // degrees: rolled right is negative
  };
  Seconds(1.0f);  // past the quick levelling of the first second
  for (const Case& c :
       {Case{1.0f, false, 0.0f, -sights->walkStrafeRoll},
        Case{-1.0f, true, 0.0f, sights->sprintStrafeRoll}, Case{0.0f, false, 1.0f, -3.0f},
        Case{0.0f, false, -0.5f, 1.5f}, Case{0.0f, false, 0.0f, 0.0f}}) {
    motor->sideInput = c.sideInput;
    motor->sprinting = c.sprinting;
    motor->leanRoll = c.leanRoll;
    Seconds(4.0f);
    EXPECT_NEAR(Roll(), c.expected, 0.02f)
        << "side " << c.sideInput << ", sprinting " << c.sprinting << ", lean " << c.leanRoll;
  }
}

TEST_F(Rig, ALandingDipsHalfItsTimeAndComesBackTheOtherHalf) {
  sights->setEnabled(false);  // the case says whether the player aims
  for (const bool zoomed : {false, true}) {
    rig.vitals->zoomed = zoomed;
    Seconds(1.0f);  // the dip of the first grounded frame has run out
    motor->jumping = true;
    run.Frames(1);
    EXPECT_FALSE(camera->landState) << "a jump clears the landing";
    motor->jumping = false;
    std::vector<float> dip;
    for (int frame = 0; frame < 24; ++frame) {
      run.Frames(1);
      dip.push_back(camera->landValue);
      EXPECT_FLOAT_EQ(camera->gunDown, camera->landValue * (zoomed ? 0.1f : 0.3f));
      EXPECT_FLOAT_EQ(sights->jumpAmount, camera->gunDown);
    }
    const float step = camera->landAmt / 60.0f;
    // Down for the frames up to half of landTime (0.175 s: frames 0..10), up until landTime.
    EXPECT_NEAR(dip[0], -step, 1e-5f);
    EXPECT_NEAR(dip[10], -11.0f * step, 1e-4f) << "zoomed " << zoomed;
    EXPECT_NEAR(dip[11], -10.0f * step, 1e-4f);
    EXPECT_NEAR(dip[20], -1.0f * step, 1e-4f);
    EXPECT_NEAR(dip[22], 0.0f, 1e-6f);
    EXPECT_TRUE(camera->landState) << "a landing stays registered while he stands";
  }
}

TEST_F(Rig, AnAbruptMoveIsFollowedUnsmoothedAndDipsNothingForThreeQuarterSeconds) {
  Seconds(1.0f);
  GameObject& body = *rig.body;
  const auto eye_of_body = [&] { return body.transform().position() + kUp * camera->dampOrg; };
  camera->movingTime = Now();
  body.transform().setPosition({10.0f, 0.0f, 0.0f});
  run.Frames(1);
  EXPECT_LT(glm::distance(rig.camera->transform().position(), eye_of_body()), 1e-3f);
  motor->jumping = true;
  run.Frames(1);
  motor->jumping = false;
  Seconds(0.1f);
  EXPECT_LT(camera->landValue, 0.0f) << "the dip runs";
  EXPECT_EQ(sights->jumpAmount, 0.0f) << "but the weapon does not dip";
  Seconds(0.7f);
  body.transform().setPosition({20.0f, 0.0f, 0.0f});
  run.Frames(1);
  EXPECT_GT(glm::distance(rig.camera->transform().position(), eye_of_body()), 1.0f)
      << "smoothed again once the window is over";
}

TEST_F(Rig, AShiftOfTheWorldTakesTheViewAlongAtOnce) {
  GameObject& body = *rig.body;
  body.transform().setPosition({3.0f, 0.0f, 0.0f});
  Seconds(1.0f);  // the view has settled at his eye
  shifter->shiftDistance = 1.0f;
  run.Frames(1);
  EXPECT_LT(glm::length(body.transform().position()), 1e-4f);
  EXPECT_LT(glm::distance(run.engine().scene()->Find("Crate")->transform().position(),
                          Vec3(117.0f, 0.0f, 5.0f)),
            1e-4f);
  EXPECT_EQ(shifter->worldOffset, Vec3(-3.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(shifter->lastShiftTime, Now());
  run.Frames(1);
  EXPECT_LT(glm::distance(rig.camera->transform().position(), kUp * camera->dampOrg), 1e-3f)
      << "at the eye in the moved world, not smoothing back over the distance shifted";
}

// A clip that writes pitch 2 for half a second, then holds it.
std::shared_ptr<const AnimatorController> HoldingPitch() {
  auto controller = std::make_shared<AnimatorController>();
  MotionClip clip;
  clip.name = "Nod";
  clip.length = 0.5f;
  clip.loop = false;
  clip.curves.push_back({std::string(CameraControl::kAnglesX), {{0.0f, 2.0f}, {0.5f, 2.0f}}});
  controller->clips.push_back(std::move(clip));
  controller->states.push_back({"Nod", 0, 1.0f});
  return controller;
}

TEST_F(Rig, TheAnimatedAnglesAreZeroedOnceTheClipIsPastNinetyNinePercent) {
  rig.cameraAnimator->controller = HoldingPitch();
  rig.cameraAnimator->Play("Nod");
  bool zeroed = false;
  for (int frame = 0; frame < 40; ++frame) {
    run.Frames(1);
    const float played = rig.cameraAnimator->GetCurrentStateInfo(0).normalizedTime;
    EXPECT_FLOAT_EQ(camera->CameraAnglesAnim.x, played > 0.99f ? 0.0f : 2.0f) << "at " << played;
    zeroed = zeroed || played > 0.99f;
  }
  EXPECT_TRUE(zeroed);
}

}  // namespace
}  // namespace fo
