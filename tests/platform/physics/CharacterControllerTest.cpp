// The character controller as the player's body: walls stop it and it slides along them, it
// climbs low steps and gentle slopes but not high steps or steep slopes, it walks in under a roof
// it fits under (its step-up rising no higher than the roof lets it), it lands from a long fall
// and stays down, it passes what it ignores, and it does not stand up under a ceiling.
#include <gtest/gtest.h>

#include "platform/math/Math.h"
#include "platform/physics/PhysicsFixture.h"

namespace fo::testing {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class CharacterControllerTest : public PhysicsFixture {
 public:
  CharacterControllerTest()
      : body(scene().CreateObject("player")), character(body.AddComponent<CharacterController>()) {
    Ground();
  }
  // Walks at `velocity` (m/s, across) for `seconds`, falling as a body does; returns the lowest
  // height the feet reached.
  float Walk(const Vec3& velocity, float seconds) {
    float lowest = body.transform().position().y;
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) {
      fall = character.isGrounded() ? -1.0f : fall - 9.81f * kDt;
      character.Move(Vec3(velocity.x, fall, velocity.z) * kDt);
      lowest = std::min(lowest, body.transform().position().y);
      Frames(1);
    }
    return lowest;
  }
  Vec3 Feet() const { return body.transform().position(); }

  GameObject& body;
  CharacterController& character;
  float fall = 0.0f;
};

TEST_F(CharacterControllerTest, AWallStopsItUnlessItIsIgnored) {
  struct Case {
    const char* what;
    int wallLayer;
    std::function<void(CharacterControllerTest&, Collider& wall)> setUp;
    bool stops;
  };
  const Case cases[] = {
      {"a wall", 0, nullptr, true},
      {"an ignored wall", 0,
       [](CharacterControllerTest& t, Collider& wall) {
         t.world.IgnoreCollision(t.character, wall);
       },
       false},
      {"a wall on a layer its layer ignores", 9,
       [](CharacterControllerTest& t, Collider&) { t.world.IgnoreLayerCollision(0, 9); }, false},
      {"a wall outside its mask", 9,
       [](CharacterControllerTest& t, Collider&) { t.character.collisionMask = ~LayerBit(9); },
       false},
      {"a trigger", 0, [](CharacterControllerTest&, Collider& wall) { wall.setTrigger(true); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    body.transform().setLocalPosition({0, 0, 0});
    GameObject& wall = Box({0, 2, 3}, {10, 4, 1}, c.wallLayer, "wall");  // its face at z 2.5
    if (c.setUp) c.setUp(*this, *wall.GetComponent<Collider>());
    Walk({0, 0, 4}, 1.5f);
    if (c.stops) {
      EXPECT_NEAR(Feet().z, 2.5f - character.radius - character.skinWidth, 0.01f);
      EXPECT_TRUE(character.lastFlags().sides);
    } else {
      EXPECT_NEAR(Feet().z, 6.0f, 0.05f);
    }
    EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
    EXPECT_TRUE(character.isGrounded());
    world.IgnoreLayerCollision(0, 9, false);
    character.collisionMask = kAllLayers;
    scene().Remove(wall);
    Frames(1);
  }
}

TEST_F(CharacterControllerTest, ItSlidesAlongAWallItMeetsAtAnAngle) {
  Box({0, 2, 3}, {20, 4, 1}, 0, "wall");
  Walk({2, 0, 2}, 2.0f);
  EXPECT_NEAR(Feet().z, 2.5f - character.radius - character.skinWidth, 0.01f);
  EXPECT_GT(Feet().x, 3.6f);  // the sideways half of the way, nearly all of it
  EXPECT_NEAR(character.velocity().x, 2.0f, 0.05f);
  EXPECT_NEAR(character.velocity().z, 0.0f, 0.05f);
}

TEST_F(CharacterControllerTest, ItClimbsStepsAndSlopesWithinItsLimits) {
  struct Case {
    const char* what;
    float height;  // of a step; 0 for a ramp
    float slope;   // degrees of a ramp
    bool climbs;
  };
  const Case cases[] = {{"a low step", 0.3f, 0, true},
                        {"a high step", 0.6f, 0, false},
                        {"a gentle slope", 0, 30, true},
                        {"a steep slope", 0, 60, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    body.transform().setLocalPosition({0, 0, 0});
    fall = 0.0f;
    Frames(1);
    GameObject* obstacle = nullptr;
    if (c.height > 0.0f) {
      obstacle = &Box({0, c.height * 0.5f, 4}, {4, c.height, 4}, 0, "step");  // from z 2
    } else {
      // A slab turned about x so that its top rises along +z from z 2 on.
      const float turn = glm::radians(c.slope);
      const Vec3 half_top = Vec3(0, std::sin(turn), std::cos(turn)) * 5.0f;
      obstacle = &Box(Vec3(0, 0, 2) + half_top - Vec3(0, std::cos(turn), -std::sin(turn)) * 0.5f,
                      {4, 1, 10}, 0, "ramp");
      obstacle->transform().setLocalRotation(Euler(-c.slope, 0, 0));
    }
    Walk({0, 0, 3}, 2.0f);
    if (c.climbs) {
      EXPECT_GT(Feet().y, c.height > 0 ? c.height - 0.03f : 1.0f);
      EXPECT_GT(Feet().z, 3.5f);
      EXPECT_TRUE(character.isGrounded());
    } else {
      EXPECT_LT(Feet().y, 0.1f);
      EXPECT_LT(Feet().z, 2.1f);
    }
    scene().Remove(*obstacle);
    Frames(1);
  }
}

TEST_F(CharacterControllerTest, ItLandsFromALongFallAndStaysOnTheGround) {
  body.transform().setLocalPosition({0, 30, 0});
  const float lowest = Walk({0, 0, 0}, 4.0f);
  EXPECT_GT(lowest, -0.01f);  // never through the floor
  EXPECT_TRUE(character.isGrounded());
  EXPECT_TRUE(character.lastFlags().below);
  EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
  Walk({1, 0, 0}, 1.0f);
  EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
  EXPECT_TRUE(character.isGrounded());
}

TEST_F(CharacterControllerTest, ItWalksInUnderACeilingThatClearsItsTopAndClimbsStepsWithRoomAbove) {
  // The capsule is 1.8 high, may step 0.35 and keeps a skin (0.02) off the ground. Each roof runs
  // from z 1 to 7, and so does a step under one.
  struct Case {
    const char* what;
    float underside;  // of the roof
    float step;       // height of the step under it; 0 for none
    bool passes;
  };
  const Case cases[] = {
      {"a roof 0.1 above its top", 1.9f, 0.0f, true},
      {"a roof just over a skin above its top", 1.83f, 0.0f, true},
      {"a roof 0.1 below its top", 1.7f, 0.0f, false},
      {"a low step with a roof 0.1 above its top on the step", 2.2f, 0.3f, true},
      {"a low step with a roof too low on the step", 2.0f, 0.3f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    body.transform().setLocalPosition({0, 0, 0});
    fall = 0.0f;
    Frames(1);
    GameObject& roof = Box({0, c.underside + 0.5f, 4}, {4, 1, 6}, 0, "roof");
    GameObject* step =
        c.step > 0.0f ? &Box({0, c.step * 0.5f, 4}, {4, c.step, 6}, 0, "step") : nullptr;
    Walk({0, 0, 3}, 1.5f);
    if (c.passes) {
      EXPECT_GT(Feet().z, 4.0f);
      EXPECT_NEAR(Feet().y, c.step, 0.03f);  // on the floor under the roof, not lifted into it
      EXPECT_TRUE(character.isGrounded());
    } else {
      EXPECT_LT(Feet().z, 1.0f);  // its middle stays out from under the roof
      EXPECT_LT(Feet().y, c.step + 0.03f);
    }
    scene().Remove(roof);
    if (step != nullptr) scene().Remove(*step);
    Frames(1);
  }
}

TEST_F(CharacterControllerTest, ItDoesNotStandUpUnderACeiling) {
  Box({0, 1.8f, 3}, {4, 1, 4}, 0, "roof");  // its underside at 1.3, from z 1 to 5
  EXPECT_TRUE(character.SetHeight(1.0f));
  Walk({0, 0, 3}, 1.0f);  // in under the roof
  ASSERT_GT(Feet().z, 2.5f);
  EXPECT_FALSE(character.SetHeight(1.8f));
  EXPECT_EQ(character.height, 1.0f);
  EXPECT_TRUE(character.SetHeight(1.2f));  // what fits, fits
  Walk({0, 0, 3}, 1.5f);                   // out the other side
  ASSERT_GT(Feet().z, 5.5f);
  EXPECT_TRUE(character.SetHeight(1.8f));
  RayHit hit;  // the taller capsule is what queries meet
  ASSERT_TRUE(world.Raycast(Feet() + Vec3(0, 1.7f, -3), kForward, 10.0f, &hit));
  EXPECT_EQ(hit.collider, &character);
}

}  // namespace
}  // namespace fo::testing
