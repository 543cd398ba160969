// Things that blow up: a barrel that takes damage until it goes, once; a grenade thrown by the
// off hand, counted off the switcher, flying, and going off when its fuse has burnt down.
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/kit2/Kit2TestSupport.h"
#include "platform/math/Math.h"

namespace fo {
namespace {

using testing::CombatWorld;
using testing::ExplosionLog;

// Damage adds up over separate hits: 20 of the 25 hit points leaves the barrel whole, and the
// second 20 takes it past the limit. The blast comes within that message, before another frame is
// run.
TEST(Explosive, ItBlowsUpOnceWhenTheDamageReachesItsHitPoints) {
  CombatWorld world;
  ExplosionLog blasts;
  GameObject& barrel = world.Box({4.0f, 0.45f, 2.0f}, {0.6f, 0.9f, 0.6f}, "Barrel");
  auto& charge = barrel.AddComponent<Explosive>();
  charge.hitPoints = 25.0f;
  charge.explosion = blasts.Maker();
  barrel.SendMessageUpwards("Damage", 20.0f);
  EXPECT_TRUE(blasts.at.empty());
  barrel.SendMessageUpwards("Damage", 20.0f);
  ASSERT_EQ(blasts.at.size(), 1u);
  EXPECT_EQ(blasts.at[0], Vec3(4.0f, 0.45f, 2.0f));
  // No frame has run since the blast, so the barrel can still be sent damage. Being blown up has
  // to be remembered by the charge itself, not left to the object's removal.
  barrel.SendMessageUpwards("Damage", 20.0f);
  EXPECT_EQ(blasts.at.size(), 1u) << "once";
  world.Frames(1);
  EXPECT_EQ(world.scene().Find("Barrel"), nullptr) << "gone with the blast";
}

// The off hand with the throw's animator, on a body that owns it.
struct Thrower : ::testing::Test {
  CombatWorld world;
  ExplosionLog blasts;
  WeaponSwitcher* switcher = nullptr;
  GrenadeThrower* thrower = nullptr;
  CapsuleCollider* body = nullptr;

  // The switcher on the player holds the number of grenades, while the hand below it carries the
  // animator and throws. The player is named as owner, which makes it the cause of the blast.
  Thrower() {
    world.Box({0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}, "Ground");
    GameObject& player = world.scene().CreateObject("Player");
    player.transform().setPosition({0.0f, 0.0f, 0.0f});
    body = &player.AddComponent<CapsuleCollider>();
    body->center = Vec3(0.0f, 0.9f, 0.0f);
    body->height = 1.8f;
    switcher = &player.AddComponent<WeaponSwitcher>();
    GameObject& hand = player.AddChild("GrenadeThrower");
    hand.transform().setLocalPosition({0.0f, 1.5f, 0.3f});
    auto controller = std::make_shared<AnimatorController>();
    // One clip of 0.8 seconds, which the throw state refers to by its index 0. The idle state has
    // -1, which is no index in the list.
    controller->clips.push_back({"Throw", 0.8f, false, {}});
    controller->states.push_back({"Idle", -1, 1.0f});
    controller->states.push_back({"throwAnim", 0, 1.0f});
    hand.AddComponent<Animator>().controller = controller;
    thrower = &hand.AddComponent<GrenadeThrower>();
    thrower->inventory = switcher;
    thrower->owner = &player;
    thrower->explosion = blasts.Maker();
    world.Frames(1);
  }
};

TEST_F(Thrower, AThrowSpendsAGrenadeThatFliesAndGoesOffWhenItsFuseHasBurnt) {
  switcher->grenade = 2;
  thrower->gameObject().BroadcastMessage("throwstuff");
  // The throw has begun but the grenade does not exist yet. The two waits stop 0.05 seconds before
  // and after the release.
  world.Seconds(thrower->releaseTime - 0.05);
  EXPECT_EQ(world.scene().Find("Grenade"), nullptr) << "not before the release";
  world.Seconds(0.1);
  GameObject* grenade = world.scene().Find("Grenade");
  ASSERT_NE(grenade, nullptr);
  EXPECT_EQ(switcher->grenade, 1);
  EXPECT_TRUE(world.physics().IsIgnoringCollision(*grenade->GetComponent<Collider>(), *body))
      << "it never touches the thrower";
  world.Seconds(1.0);
  EXPECT_GT(grenade->transform().position().z, 5.0f) << "thrown forwards";
  EXPECT_TRUE(blasts.at.empty());
  // The waits so far add up to releaseTime + fuse, counted from the throw message, and the grenade
  // still holds. The next 0.1 seconds, six frames, carry it past the end of the fuse.
  world.Seconds(thrower->fuse - 1.05);
  EXPECT_TRUE(blasts.at.empty());
  // The position is copied now because the grenade is gone after the blast and its pointer must
  // not be used again.
  const Vec3 before = grenade->transform().position();
  world.Seconds(0.1);
  ASSERT_EQ(blasts.at.size(), 1u) << "the fuse has burnt down";
  EXPECT_EQ(blasts.causes[0], thrower->owner.get()) << "the thrower set it off";
  EXPECT_LT(glm::distance(blasts.at[0], before), 1.0f) << "where the grenade lay";
  EXPECT_EQ(world.scene().Find("Grenade"), nullptr);
}

// With a count of zero the same message is sent and a full second waited, so a late release would
// still be caught.
TEST_F(Thrower, WithoutAGrenadeLeftTheHandThrowsNothing) {
  switcher->grenade = 0;
  thrower->gameObject().BroadcastMessage("throwstuff");
  world.Seconds(1.0);
  EXPECT_EQ(world.scene().Find("Grenade"), nullptr);
  EXPECT_EQ(thrower->thrown, 0);
}

TEST_F(Thrower, ABlastReachingAGrenadeSetsItOffAtOnce) {
  // The grenade is made directly, with no animation or release to wait for.
  GameObject& grenade = thrower->ThrowGrenade();
  grenade.SendMessageUpwards("Damage", 150.0f);
  // The blast comes inside the message, without a frame being run.
  EXPECT_EQ(blasts.at.size(), 1u);
  // Waiting past the whole fuse shows that the burning fuse does not set off a second blast.
  world.Seconds(thrower->fuse + 0.5);
  EXPECT_EQ(blasts.at.size(), 1u) << "and only then";
}

}  // namespace
}  // namespace fo
