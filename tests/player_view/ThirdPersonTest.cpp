// The third-person camera on a rig of its own: the toggle's press, tap and hold, the orbit
// distance step by step (coming in at a wall at once, easing out again), what the sphere lets
// through, the wheel's zoom and its limits, the sights' zoom, and the way back in.
// The motor stands still (disabled); the rig's pivot looks along +z from (0, 1.6, 0).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/Input.h"
#include "platform/kit/Kit.h"
#include "platform/kit/KitTestSupport.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "player_view/PlayerView.h"

namespace fo {
namespace {

struct ThirdPerson : ::testing::Test {
  testing::KitRun run;
  PlayerRig rig;
  CameraControl* view = nullptr;

  ThirdPerson() {
    run.Load([this](Scene& scene) {
      rig = BuildPlayerRig(scene, PlayerRigSettings{});
      rig.motor->setEnabled(false);
      rig.cameraControl->offset = Vec2(0.0f, 1.6f);
      rig.cameraControl->offsetAmt = rig.cameraControl->offset;
    });
    view = rig.cameraControl;
    Seconds(0.5f);
  }
  void Seconds(float seconds) { run.Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
  void Toggle(bool held) {
    run.runtime.input().SetButton("Camera Toggle", held);
    run.Frames(1);
  }
  void Tap() {
    Toggle(true);
    Toggle(false);
  }
  // Out to the full orbit distance, behind the player.
  void Out() {
    Tap();
    Seconds(2.0f);
  }
  GameObject& Wall(float behind, std::string tag = "Untagged") {
    GameObject& wall = run.engine().scene()->CreateObject("Wall");
    wall.setTag(std::move(tag));
    wall.transform().setPosition({0.0f, 2.0f, -behind - 0.5f});
    wall.AddComponent<BoxCollider>().size = {6.0f, 6.0f, 1.0f};
    return wall;
  }
  float Distance() const { return view->smoothedDistance + view->currentDistance; }
};

TEST_F(ThirdPerson, APressGoesOutAtOnceATapComesBackAndAHoldOrbitsAndComesBackToo) {
  Toggle(true);
  EXPECT_TRUE(view->thirdPersonActive) << "out on the press";
  EXPECT_TRUE(view->tpState) << "set up in the same frame";
  Toggle(false);
  Seconds(1.0f);
  EXPECT_TRUE(view->thirdPersonActive) << "the release of that press does not come back";
  EXPECT_FALSE(view->tpSwitching);

  Toggle(true);
  Seconds(0.3f);
  EXPECT_TRUE(view->rotating) << "held past 0.2 s, the camera orbits freely";
  Toggle(false);
  EXPECT_FALSE(view->rotating);
  EXPECT_TRUE(view->tpSwitching) << "let go within 30 frames: a tap as well";
  Seconds(1.0f);
  EXPECT_FALSE(view->thirdPersonActive);
  EXPECT_FALSE(view->tpState);
  EXPECT_NEAR(glm::distance(view->transform().position(), Vec3(0.0f, 1.6f, 0.0f)), 0.0f, 0.05f);
}

TEST_F(ThirdPerson, WithoutFirstPersonATapStaysOut) {
  view->allowFirstPerson = false;
  Out();
  Tap();
  Seconds(1.0f);
  EXPECT_TRUE(view->thirdPersonActive);
  EXPECT_FALSE(view->tpSwitching);
}

TEST_F(ThirdPerson, TheOrbitStartsCloserWhenSprintingAndEasesOutToItsDistance) {
  struct Case {
    bool sprinting;
    float start;  // before the first frame's easing
  };
  for (const Case c : {Case{false, 0.45f}, Case{true, 0.3f}}) {
    rig.motor->sprinting = c.sprinting;
    Toggle(true);
    const float ease = run.engine().clock().smoothDeltaTime * 9.0f;
    EXPECT_NEAR(view->smoothedDistance, Lerp(c.start, view->maxZoom * 0.65f, ease), 1e-4f)
        << "sprinting " << c.sprinting;
    Toggle(false);
    Seconds(2.0f);
    EXPECT_NEAR(view->smoothedDistance, 6.5f, 0.01f);
    Tap();
    Seconds(1.5f);
    ASSERT_FALSE(view->thirdPersonActive);
  }
}

TEST_F(ThirdPerson, AWallBehindBringsTheCameraInAtOnceAndItEasesBack) {
  Out();
  ASSERT_NEAR(Distance(), 6.5f, 0.01f);
  // The sphere starts 2 up at the orbit's centre; a wall face 3.3 behind stops it 3 along.
  GameObject& wall = Wall(3.3f);
  run.Frames(1);
  EXPECT_NEAR(view->targetDistance, -4.0f, 0.02f);
  EXPECT_NEAR(Distance(), 3.0f, 0.02f) << "in at once";
  Seconds(1.0f);
  EXPECT_NEAR(Distance(), 2.5f, 0.02f) << "then settled";
  run.engine().scene()->Remove(wall);
  run.Frames(2);  // gone at the end of the first
  EXPECT_EQ(view->targetDistance, 0.0f);
  const float steps[] = {0.05f, 0.15f, 1.0f};
  float before = Distance();
  for (const float after : steps) {
    Seconds(after);
    EXPECT_GT(Distance(), before) << "easing out";
    before = Distance();
  }
  EXPECT_NEAR(Distance(), 6.5f, 0.05f);
}

TEST_F(ThirdPerson, WhatIsUsableOrLeavesNoMarkNeverBringsItIn) {
  Out();
  for (const char* tag : {"Usable", "NoHitMark"}) {
    GameObject& wall = Wall(3.3f, tag);
    run.Frames(2);
    EXPECT_EQ(view->targetDistance, 0.0f) << tag;
    EXPECT_NEAR(Distance(), 6.5f, 0.01f) << tag;
    run.engine().scene()->Remove(wall);
    run.Frames(2);
  }
}

TEST_F(ThirdPerson, TheWheelZoomsOnlyWhileTheToggleIsHeldAndWithinItsLimits) {
  Out();
  struct Case {
    bool held;
    float wheel;
    float expected;
  };
  const Case cases[] = {
      {false, 0.5f, 6.5f},  {true, 0.5f, 4.0f},   {true, 1.0f, 1.45f},
      {true, -3.0f, 10.0f}, {true, -0.2f, 10.0f}, {false, 0.4f, 10.0f},
  };
  Input& input = run.runtime.input();
  for (const Case& c : cases) {
    input.SetButton("Camera Toggle", c.held);
    Seconds(0.3f);  // held long enough to orbit
    input.SetAxis("Mouse Scroll Wheel", c.wheel);
    run.Frames(1);
    input.SetAxis("Mouse Scroll Wheel", 0.0f);
    run.Frames(1);
    EXPECT_FLOAT_EQ(view->zoomDistance, c.expected) << "held " << c.held << ", wheel " << c.wheel;
    view->allowFirstPerson = false;  // letting go must not take the view back in
  }
}

// Standing idle, the look swings the camera round the player, who keeps his heading; moving
// ends the orbit at once and the player turns to where the camera looked.
TEST_F(ThirdPerson, AnIdlePlayerIsLookedAroundWithoutTurningAndMovingEndsIt) {
  Out();
  EXPECT_TRUE(view->idleRotating);
  EXPECT_TRUE(rig.look->idleOrbit);
  const Quat heading = rig.body->transform().rotation();
  rig.look->lookYaw = 90.0f;  // as the look input would turn it
  Seconds(1.5f);
  EXPECT_NEAR(glm::distance(view->transform().position(), Vec3(-6.5f, 1.6f, 0.0f)), 0.0f, 0.1f)
      << "behind a view turned to +x";
  rig.motor->setEnabled(true);
  Seconds(0.2f);
  EXPECT_NEAR(Angle(rig.body->transform().rotation(), heading), 0.0f, 0.01f);

  run.runtime.input().SetAxis("Vertical", 1.0f);
  run.Frames(1);
  run.runtime.input().SetAxis("Vertical", 0.0f);
  EXPECT_FALSE(view->idleRotating);
  EXPECT_FALSE(rig.look->idleOrbit);
  EXPECT_TRUE(view->angleState) << "the pivot carries the camera again";
  EXPECT_EQ(view->transform().localPosition(), Vec3(0.0f));
  run.Frames(1);
  EXPECT_NEAR(EulerAngles(rig.body->transform().rotation()).y, 90.0f, 1.0f)
      << "and the player turns to the view";
}

TEST_F(ThirdPerson, SightsZoomInOnceTheWeaponIsReadyAndTheDistanceComesBack) {
  rig.arsenal->weapons.clear();
  GameObject& object = rig.weaponHolder->AddChild("Rifle");
  auto& rifle = object.AddComponent<WeaponHandler>();
  rifle.weaponNumber = 1;
  rifle.carried = true;
  rig.arsenal->weapons.emplace_back(rifle);
  rig.arsenal->SelectWeapon(1);
  Out();
  Input& input = run.runtime.input();
  input.SetButton("Aim", true);
  run.Frames(2);
  ASSERT_TRUE(rig.vitals->zoomed);
  EXPECT_FLOAT_EQ(view->zoomDistance, view->minZoom);
  EXPECT_FLOAT_EQ(view->previousZoomDist, 6.5f);
  input.SetButton("Aim", false);
  run.Frames(2);
  EXPECT_FLOAT_EQ(view->zoomDistance, 6.5f);

  rifle.aimInFirstPerson = true;  // this one drops the view into first person to aim
  input.SetButton("Aim", true);
  run.Frames(2);
  EXPECT_FALSE(view->thirdPersonActive);
  EXPECT_TRUE(view->tpScopeState);
  input.SetButton("Aim", false);
  run.Frames(2);
  EXPECT_TRUE(view->thirdPersonActive) << "back out as the sights come down";
  EXPECT_FALSE(view->tpScopeState);
}

}  // namespace
}  // namespace fo
