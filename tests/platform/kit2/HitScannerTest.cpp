// The striker's melee strike: how far it reaches, what it pushes and hurts, the mark it leaves,
// and a hit zone taking the strike with who struck it.
#include <gtest/gtest.h>

#include "platform/kit/Kit.h"
#include "platform/kit2/Kit2TestSupport.h"
#include "platform/math/Math.h"

namespace fo {
namespace {

using testing::CombatWorld;
using testing::DamageTaker;

struct StrikerFixture : ::testing::Test {
  CombatWorld world;
  GameObject* player = nullptr;
  HitScanner* striker = nullptr;

  // The eye is a child of the player at a height of 1.5 and is not turned, so it strikes along +z.
  // The tests put their targets at that height.
  StrikerFixture() {
    player = &world.scene().CreateObject("Player");
    player->AddComponent<PlayerVitals>();
    GameObject& eye = player->AddChild("Striker");
    eye.transform().setLocalPosition({0.0f, 1.5f, 0.0f});
    striker = &eye.AddComponent<HitScanner>();
    striker->owner = player;
  }
  // A wall 2 wide and 2 high whose near face is `distance` in front of the eye.
  GameObject& WallAt(float distance, std::string name = "wall") {
    // The box is 0.5 thick, so its centre goes 0.25 behind the face: a distance of 1 gives a
    // centre at z = 1.25.
    return world.Box({0.0f, 1.5f, distance + 0.25f}, {2.0f, 2.0f, 0.5f}, std::move(name));
  }
};

// The reach is bracketed by 2.9, which lands, and 3.2, which does not. The return value and the
// damage must agree: one message for a strike that lands, none for one that misses.
TEST(HitScanner, TheStrikeReachesThreeUnitsAndNoFurther) {
  struct Case {
    float distance;
    bool lands;
  };
  for (const Case c : {Case{1.0f, true}, Case{2.9f, true}, Case{3.2f, false}, Case{6.0f, false}}) {
    // A new world for each case keeps the walls of earlier cases out of the strike's way.
    CombatWorld fresh;
    GameObject& eye = fresh.scene().CreateObject("Eye");
    eye.transform().setPosition({0.0f, 1.5f, 0.0f});
    // This scanner has no owner set, and the strike has to work without one.
    auto& scanner = eye.AddComponent<HitScanner>();
    GameObject& wall = fresh.Box({0.0f, 1.5f, c.distance + 0.25f}, {2.0f, 2.0f, 0.5f});
    auto& taker = wall.AddComponent<DamageTaker>();
    EXPECT_EQ(scanner.MeleeStrike(), c.lands) << c.distance;
    EXPECT_EQ(taker.taken.size(), c.lands ? 1u : 0u) << c.distance;
  }
}

TEST_F(StrikerFixture, ItPushesTheBodyAndHurtsItsObjectAndParentsWhateverItWasTold) {
  // The crate's near face is 1.5 away, three times the range set here, so a strike that used this
  // range would miss.
  striker->damage = 5.0f;  // what the weapon copies in plays no part in the strike
  striker->force = 1.0f;
  striker->range = 0.5f;
  GameObject& crate = world.scene().CreateObject("Crate");
  crate.transform().setPosition({0.0f, 1.5f, 2.0f});
  auto& on_crate = crate.AddComponent<DamageTaker>();
  auto& body = crate.AddComponent<RigidBody>();
  // Without gravity the crate stays at the height of the eye and moves only by the push.
  body.useGravity = false;
  GameObject& side = crate.AddChild("Side");  // the collider of the crate that is struck
  side.AddComponent<BoxCollider>().size = Vec3(1.0f);
  // Collider and body are on different objects, so a receiver on each shows where the message
  // starts: at the body's object, going up from there, which leaves the side below it out.
  auto& on_side = side.AddComponent<DamageTaker>();
  world.Frames(1);

  ASSERT_TRUE(striker->MeleeStrike());
  ASSERT_EQ(on_crate.taken.size(), 1u) << "the body's object takes it";
  EXPECT_FLOAT_EQ(on_crate.taken[0], HitScanner::kMeleeDamage);
  EXPECT_TRUE(on_side.taken.empty()) << "not the collider's own object below the body";
  // The push is read from the velocity after the physics has had frames to apply it.
  world.Frames(2);
  EXPECT_GT(body.velocity().z, 0.1f) << "pushed along the strike";
}

TEST_F(StrikerFixture, FleshBleedsAndAnythingElseKeepsAMarkOnIt) {
  GameObject& wall = WallAt(1.0f);
  ASSERT_TRUE(striker->MeleeStrike());
  // The mark is looked for among the wall's children, so it would move along with whatever was
  // struck.
  GameObject* mark = wall.FindChild("Melee Mark");
  ASSERT_NE(mark, nullptr) << "the mark stays on what was struck";
  EXPECT_NEAR(mark->transform().position().z, 1.0f, 1e-3f);
  // The wall's near face looks back at the striker along -z, and the mark's up axis has to point
  // the same way.
  EXPECT_NEAR(glm::dot(mark->transform().up(), Vec3(0.0f, 0.0f, -1.0f)), 1.0f, 1e-4f)
      << "laid on the surface, facing out of it";

  // The same wall is struck again, so the tag alone makes the difference between a mark and blood.
  wall.setTag("flesh");
  ASSERT_TRUE(striker->MeleeStrike());
  GameObject* blood = world.scene().Find("Blood");
  ASSERT_NE(blood, nullptr);
  EXPECT_EQ(blood->parent(), nullptr) << "blood does not stick to the body";
  world.Seconds(striker->blood.lifetime + 0.1);
  EXPECT_EQ(world.scene().Find("Blood"), nullptr) << "and is gone soon after";
  // This is the mark of the first strike, older than the blood and still there.
  EXPECT_NE(wall.FindChild("Melee Mark"), nullptr) << "the mark lasts longer";
}

// The chest has a collider and a zone but no rigid body, and its near face is 1.1 away, well
// within reach. The zone doubles the strike's damage and passes it to the health on its parent.
TEST_F(StrikerFixture, AHitZoneTakesTheStrikeFromThePlayerAsAMeleeHit) {
  GameObject& soldier = world.scene().CreateObject("Soldier");
  auto& health = soldier.AddComponent<CharacterHealth>();
  health.hitPoints = 200.0f;
  GameObject& chest = soldier.AddChild("Body");
  chest.transform().setPosition({0.0f, 1.5f, 1.5f});
  chest.AddComponent<BoxCollider>().size = Vec3(0.8f);
  chest.AddComponent<HitZone>().damageMultiplier = 2.0f;
  world.Frames(1);
  ASSERT_TRUE(striker->MeleeStrike());
  EXPECT_FLOAT_EQ(health.hitPoints, 200.0f - 2.0f * HitScanner::kMeleeDamage);
}

}  // namespace
}  // namespace fo
