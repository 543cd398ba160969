// The sights (when the player aims, the field of view and the weapon's place), and the walk's
// bob that the view animator gives the camera and the weapon sway gives the weapon. The motor
// stands still (disabled) and each case writes what it would report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/kit/Kit.h"
#include "platform/kit/KitTestSupport.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace fo {
namespace {

// The player's rig as a chain of nodes: the body carries the sights and the motor, the pivot below
// it the view animator, then come the camera and the weapon holder with its sway. The sway reads
// both the sights and the animator, so a case can change either one and see the result in the
// holder's local position.
struct Sights : ::testing::Test {
  testing::KitRun run;
  bool zoom = false;
  AimDownSights* sights = nullptr;
  PlayerVitals* vitals = nullptr;
  PlayerMotor* motor = nullptr;
  PlayerArsenal* arsenal = nullptr;
  Camera* camera = nullptr;
  ViewAnimator* animator = nullptr;
  WeaponSway* sway = nullptr;

  Sights() {
    run.Load([this](Scene& scene) {
      GameObject& ground = scene.CreateObject("Ground");
      // The box is 1 thick and centred at -0.5, which puts its top at height 0 for the player to
      // stand on.
      ground.transform().setPosition({0.0f, -0.5f, 0.0f});
      ground.AddComponent<BoxCollider>().size = {100.0f, 1.0f, 100.0f};
      GameObject& body = scene.CreateObject("Player");
      vitals = &body.AddComponent<PlayerVitals>();
      body.AddComponent<InputState>().touchFlags.zoom = &zoom;
      body.AddComponent<CharacterController>();
      motor = &body.AddComponent<PlayerMotor>();
      motor->setEnabled(false);
      sights = &body.AddComponent<AimDownSights>();
      GameObject& pivot = body.AddChild("CameraPivot");
      animator = &pivot.AddComponent<ViewAnimator>();
      GameObject& view = pivot.AddChild("Main Camera");
      camera = &view.AddComponent<Camera>();
      sights->viewCamera = camera;
      GameObject& holder = view.AddChild("Weapons");
      // Only weapon 1 is carried, so taking it away leaves the hand empty.
      arsenal = &testing::AddSixFirearms(holder, {1});
      sights->arsenal = arsenal;
      sway = &holder.AddComponent<WeaponSway>();
      sway->sights = sights;
      sway->viewAnimator = animator;
    });
  }
};

TEST_F(Sights, HeAimsWithAWeaponInHandAndNotWhileSprinting) {
  struct Case {
    bool held, sprinting, weapon, zoomed;
  };
  // The rows share one rig, and nothing gives the weapon back once it is taken, so the row without
  // a weapon has to stay last.
  for (const Case& c : {Case{true, false, true, true}, Case{false, false, true, false},
                        Case{true, true, true, false}, Case{true, false, false, false}}) {
    zoom = c.held;
    motor->sprinting = c.sprinting;
    if (!c.weapon) arsenal->weapons[0]->carried = false;
    // A second is well past the easing, so the end values can be compared directly.
    run.Frames(60);
    EXPECT_EQ(vitals->zoomed, c.zoomed) << c.held << c.sprinting << c.weapon;
    EXPECT_FLOAT_EQ(camera->fieldOfView, c.zoomed ? sights->sightsFov : sights->defaultFov);
    const Vec3 place = c.zoomed ? sights->sightsPosition : sights->hipPosition;
    EXPECT_LT(glm::distance(sway->transform().localPosition(), place), 1e-4f)
        << "the weapon held where the sights put it";
    EXPECT_FLOAT_EQ(sights->SideBob(), sights->sideBob * (c.zoomed ? sights->sightsBobScale : 1.0f))
        << "less bob through the sights";
  }
}

TEST_F(Sights, TheFieldOfViewEasesOverAnEighthOfASecond) {
  zoom = true;
  // Three frames at 60 a second are 0.05 s, short of the 0.125 s; five more make 0.133 s, just
  // past it. The equality at the end shows that the easing arrives and does not merely come close.
  run.Frames(3);
  EXPECT_GT(camera->fieldOfView, sights->sightsFov);
  EXPECT_LT(camera->fieldOfView, sights->defaultFov);
  run.Frames(5);
  EXPECT_FLOAT_EQ(camera->fieldOfView, sights->sightsFov);
}

TEST_F(Sights, TheSightsKeepTheirMagnificationAtTheHipFieldOfViewThePlayerChose) {
  // Size on screen goes with the tangent of half the angle, not with the angle. From 65 to 45
  // degrees the ratio is about 0.637 / 0.414 = 1.54, so a hip view of 90 degrees narrows to about
  // 66.
  const auto half_tan = [](float fov) { return std::tan(glm::radians(fov) * 0.5f); };
  const float magnification = half_tan(65.0f) / half_tan(45.0f);
  EXPECT_FLOAT_EQ(sights->sightsZoom, magnification);
  float hip = 65.0f;
  // Taken by reference, so each pass of the loop changes the player's choice on the same rig.
  sights->hipFieldOfView = [&hip] { return hip; };
  for (const float chosen : {60.0f, 65.0f, 90.0f, 100.0f}) {
    hip = chosen;
    // Back to the hip and settled first, so that each choice is checked unzoomed before it is
    // zoomed.
    zoom = false;
    run.Frames(30);
    EXPECT_FLOAT_EQ(camera->fieldOfView, chosen);
    zoom = true;
    run.Frames(30);
    EXPECT_NEAR(half_tan(chosen) / half_tan(camera->fieldOfView), magnification, 1e-4f) << chosen;
    EXPECT_LT(camera->fieldOfView, chosen);
  }
  EXPECT_NEAR(AimDownSights::ZoomedFov(65.0f, magnification), 45.0f, 1e-3f);
}

TEST_F(Sights, TheWeaponDipsByTheJumpAmountTheRigWrites) {
  run.Frames(2);
  sights->jumpAmount = -0.05f;
  // One frame is enough: the jump amount is added to the height at once, without easing.
  run.Frames(1);
  EXPECT_NEAR(sway->transform().localPosition().y, sights->hipPosition.y - 0.05f, 1e-5f);
}

// The bob follows the distance walked: walking, it swings from side to side once a stride
// (strideLength) at the strength of a walk; standing, it fades to nothing.
TEST_F(Sights, TheWalkBobsTheViewOnceAStrideAndFadesWhenHeStops) {
  // This case needs distance really walked, so the motor runs; half a second of standing first
  // shows that there is no bob without movement.
  motor->setEnabled(true);
  run.Frames(30);
  EXPECT_EQ(animator->cameraPositionAnim, Vec2(0.0f));
  EXPECT_EQ(animator->cameraAngleAnim, Vec3(0.0f));
  run.runtime.input().SetAxis("Vertical", 1.0f);
  run.Frames(30);  // the strength has risen
  int crossings = 0;
  float widest = 0.0f;
  float last = animator->cameraPositionAnim.x;
  for (int frame = 0; frame < 60; ++frame) {
    run.Frames(1);
    const float side = animator->cameraPositionAnim.x;
    // Compares which side of zero two successive frames are on, so a swing counts once however
    // many frames it lasts.
    crossings += (side > 0.0f) != (last > 0.0f) ? 1 : 0;
    widest = std::max(widest, std::fabs(side));
    last = side;
  }
  // A second at walking speed is walkSpeed / strideLength strides, two crossings each.
  const float strides = motor->walkSpeed / animator->strideLength;
  // At 2.5 strides a second, for instance, 5 crossings are due; the second may begin or end in
  // mid-swing, hence the allowance of one.
  EXPECT_NEAR(crossings, 2.0f * strides, 1.0f);
  EXPECT_NEAR(animator->strength, 1.0f, 1e-3f);
  // Reading once a frame can step over the peak, so the swing is only held to a lower bound.
  EXPECT_GT(widest, 0.9f);
  EXPECT_NE(sway->transform().localPosition(), sights->hipPosition) << "the weapon bobs too";
  run.runtime.input().SetAxis("Vertical", 0.0f);
  run.Frames(30);
  // An exact zero: the fade ends within the half second and leaves no small remainder to move the
  // view.
  EXPECT_EQ(animator->strength, 0.0f);
  EXPECT_EQ(animator->cameraPositionAnim, Vec2(0.0f));
}

}  // namespace
}  // namespace fo
