// Rigid and kinematic bodies: falling and coming to rest, alone and in islands, the force modes,
// drag, the explosion push, ignore pairs and layer pairs, time scale 0 and fixed steps whatever
// the frame rate.
#include <gtest/gtest.h>

#include "platform/math/Math.h"
#include "platform/physics/PhysicsFixture.h"

namespace fo::testing {
namespace {

using RigidBodyTest = PhysicsFixture;

TEST_F(RigidBodyTest, ABodyFallsLandsAndSleeps) {
  Ground();
  RigidBody& crate = Crate({0, 5, 0});
  Frames(30);
  // Thirty steps of semi-implicit Euler from rest: 5 - g dt² (1 + … + 30).
  EXPECT_NEAR(crate.transform().position().y, 5.0f - 9.81f / 3600.0f * 465.0f, 1e-3f);
  EXPECT_LT(crate.velocity().y, -4.0f);
  Frames(240);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
  EXPECT_TRUE(crate.IsSleeping());
  crate.WakeUp();
  EXPECT_FALSE(crate.IsSleeping());
}

// Bodies that touch make one island: they go to sleep together, and a body that wakes one of
// them wakes every one, the bottom of a stack included, which nothing touched but the crate
// above it.
TEST_F(RigidBodyTest, TouchingBodiesSleepAndWakeAsOneIsland) {
  Ground();
  for (int i = 0; i < 20; ++i)  // static colliders beside the stack, as hit zones stand about
    Box({6.0f + static_cast<float>(i), 1.0f, 6.0f}, Vec3(0.4f));
  RigidBody& bottom = Crate({0, 0.5f, 0});
  RigidBody& top = Crate({0, 1.5f, 0});
  Frames(300);
  ASSERT_TRUE(bottom.IsSleeping());
  ASSERT_TRUE(top.IsSleeping());
  RigidBody& dropped = Crate({0, 4.0f, 0});
  bool bottom_woke = false;
  for (int frame = 0; frame < 60 && !bottom_woke; ++frame) {
    Frames(1);
    bottom_woke = !bottom.IsSleeping();
  }
  EXPECT_TRUE(bottom_woke);
  Frames(600);
  EXPECT_TRUE(bottom.IsSleeping() && top.IsSleeping() && dropped.IsSleeping());
  EXPECT_NEAR(dropped.transform().position().y, 2.5f, 0.05f);
}

TEST_F(RigidBodyTest, ForceModesChangeVelocityAsTheyPromise) {
  struct Case {
    ForceMode mode;
    float speed;  // after one step, for a push of 4 on a mass of 2
  };
  const Case cases[] = {{ForceMode::kForce, 2.0f / 60.0f},
                        {ForceMode::kAcceleration, 4.0f / 60.0f},
                        {ForceMode::kImpulse, 2.0f},
                        {ForceMode::kVelocityChange, 4.0f}};
  for (const Case& c : cases) {
    RigidBody& body = Crate({0, 10, 0}, 2.0f);
    body.useGravity = false;
    Frames(1);
    body.AddForce({4, 0, 0}, c.mode);
    Frames(1);
    EXPECT_NEAR(body.velocity().x, c.speed, 1e-4f) << static_cast<int>(c.mode);
    Frames(1);  // a force lasts one step; the others are changes made at once
    EXPECT_NEAR(body.velocity().x, c.speed, 1e-4f) << static_cast<int>(c.mode);
    scene().Remove(body.gameObject());
    Frames(1);
  }
}

TEST_F(RigidBodyTest, DragSlowsABodyByOneOverOnePlusDragTimesTheStep) {
  RigidBody& body = Crate({0, 10, 0});
  body.useGravity = false;
  body.drag = 1.0f;
  body.setVelocity({10, 0, 0});
  Frames(60);
  EXPECT_NEAR(body.velocity().x, 10.0f / std::pow(1.0f + 1.0f / 60.0f, 60.0f), 1e-2f);
}

TEST_F(RigidBodyTest, AnExplosionPushesAwayFallingOffWithDistanceAndLifts) {
  struct Case {
    Vec3 position;
    float upwards;
    Vec3 velocity;  // after an impulse of 100 from the origin, radius 5, on a mass of 1
  };
  const float lifted = 90.0f / std::sqrt(10.0f);
  const Case cases[] = {
      {{1, 0, 0}, 0.0f, {90, 0, 0}},  // its nearest side 0.5 away: 90 %
      {{0, 0, -3}, 0.0f, {0, 0, -50}},
      {{6, 0, 0}, 0.0f, {0, 0, 0}},  // wholly outside the radius
      {{1, 0, 0}, 3.0f, {lifted, 3.0f * lifted, 0}},
  };
  for (const Case& c : cases) {
    RigidBody& body = Crate(c.position);
    body.useGravity = false;
    Frames(1);
    body.AddExplosionForce(100.0f, Vec3(0.0f), 5.0f, c.upwards, ForceMode::kImpulse);
    EXPECT_NEAR(glm::length(body.velocity() - c.velocity), 0.0f, 1e-3f)
        << c.position.x << " " << c.position.z << " lift " << c.upwards;
    scene().Remove(body.gameObject());
    Frames(1);
  }
}

TEST_F(RigidBodyTest, IgnorePairsAndLayerPairsLetABodyFallThrough) {
  struct Case {
    const char* what;
    bool ignorePair;
    bool ignoreLayers;
    bool fallsThrough;
  };
  const Case cases[] = {{"nothing ignored", false, false, false},
                        {"an ignore pair", true, false, true},
                        {"a layer pair", false, true, true}};
  for (const Case& c : cases) {
    GameObject& ground = Ground();
    RigidBody& crate = Crate({0, 2, 0});
    crate.gameObject().setLayer(8);
    world.IgnoreCollision(*ground.GetComponent<Collider>(),
                          *crate.gameObject().GetComponent<Collider>(), c.ignorePair);
    world.IgnoreLayerCollision(0, 8, c.ignoreLayers);
    EXPECT_EQ(world.IsIgnoringCollision(*ground.GetComponent<Collider>(),
                                        *crate.gameObject().GetComponent<Collider>()),
              c.ignorePair);
    Frames(90);
    EXPECT_EQ(crate.transform().position().y < -1.0f, c.fallsThrough) << c.what;
    world.IgnoreLayerCollision(0, 8, false);
    scene().Remove(ground);
    scene().Remove(crate.gameObject());
    Frames(1);
  }
}

TEST_F(RigidBodyTest, AKinematicBodyFollowsItsNodeAndPushes) {
  Ground();
  RigidBody& crate = Crate({2, 0.5f, 0});
  RigidBody& pusher = Crate({0, 0.5f, 0});
  pusher.isKinematic = true;
  Frames(30);
  for (int i = 0; i < 90; ++i) {
    pusher.transform().setLocalPosition({2.0f * static_cast<float>(i) / 60.0f, 0.5f, 0});
    Frames(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 2.0f * 89.0f / 60.0f, 1e-5f);
  EXPECT_GT(crate.transform().position().x, 3.4f);  // ahead of the pusher's front at 3.47
  // Pushed with the pusher's own speed (the velocity its steps give it), not only shoved apart.
  EXPECT_GT(crate.velocity().x, 1.5f);
}

TEST_F(RigidBodyTest, TimeScaleZeroStandsStill) {
  RigidBody& crate = Crate({0, 10, 0});
  Frames(10);
  const Vec3 before = crate.transform().position();
  engine.setTimeScale(0.0f);
  Frames(30);
  EXPECT_EQ(crate.transform().position(), before);
  engine.setTimeScale(0.5f);
  Frames(2);  // half a step each: one step
  EXPECT_LT(crate.transform().position().y, before.y);
}

TEST_F(RigidBodyTest, FixedStepsMakeTheFrameRateChangeNothing) {
  // A crate thrown onto a tilted block, tumbling off it onto the ground.
  const auto run = [this](double frame) {
    engine.LoadScene(0);
    Frames(1);
    Ground();
    Box({0, 1, 0}, {2, 2, 2}).transform().setLocalRotation(Euler(20.0f, 0.0f, 30.0f));
    RigidBody& crate = Crate({0.3f, 4, 0.2f});
    crate.setAngularVelocity({1, 2, 0});
    Frames(static_cast<int>(std::lround(2.0 / frame)), frame);
    return std::pair(crate.transform().position(), crate.transform().rotation());
  };
  const auto at60 = run(1.0 / 60.0);
  EXPECT_GT(glm::length(at60.first - Vec3(0.3f, 4, 0.2f)), 1.0f);  // it did go somewhere
  for (double frame : {1.0 / 30.0, 1.0 / 120.0, 1.0 / 20.0}) {
    const auto other = run(frame);
    EXPECT_EQ(other.first, at60.first) << frame;
    EXPECT_EQ(other.second, at60.second) << frame;
  }
}

}  // namespace
}  // namespace fo::testing
