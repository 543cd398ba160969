// The explosion: its sound, what it pushes, who it hurts (one "Damage" per collider in range,
// never a headshot) and how long it lasts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/kit/Kit.h"
#include "platform/kit2/Kit2TestSupport.h"
#include "player_view/explosionForce.h"

namespace fo {
namespace {

using testing::CombatWorld;
using testing::DamageTaker;
using ::testing::ElementsAre;

// Sets off explosions in a small combat world and looks at what they leave behind: the clip
// played, the velocities and damage of nearby objects, a character's hit points, and the blast's
// own removal. Each test places its targets first, adds the blast through this helper, then runs
// frames, since the blast acts only as the world advances. Callers may still change the returned
// component before the next frame, as one does to name the instigator.
explosionForce& Explode(CombatWorld& world, const Vec3& at,
                        std::vector<std::shared_ptr<const AudioClip>> sounds) {
  GameObject& object = world.scene().CreateObject("Explosion");
  object.transform().setPosition(at);
  object.AddComponent<AudioSource>();
  auto& blast = object.AddComponent<explosionForce>();
  blast.explodeSounds = std::move(sounds);
  return blast;
}

// The clips differ only by name, which is how the tests tell which one was played.
std::vector<std::shared_ptr<const AudioClip>> Clips(std::initializer_list<const char*> names) {
  std::vector<std::shared_ptr<const AudioClip>> clips;
  for (const char* name : names)
    clips.push_back(MakeClip(name, 1.0f));
  return clips;
}

TEST(explosionForce, WithTwoSoundsTheSecondIsAlwaysHeardAndEndsUpFirst) {
  // Repeated in five fresh worlds, so that a choice that varied from run to run would be likely to
  // show up.
  for (int run = 0; run < 5; ++run) {
    CombatWorld world;
    auto& blast = Explode(world, Vec3(0.0f), Clips({"Boom1", "Boom2"}));
    world.Frames(1);
    ASSERT_TRUE(blast.myaudio);
    EXPECT_EQ(blast.myaudio->clip->name, "Boom2");
    EXPECT_TRUE(blast.myaudio->isPlaying());
    EXPECT_GE(blast.myaudio->pitch, 0.9f);
    EXPECT_LE(blast.myaudio->pitch, 1.0f);
    // The clip just played has moved to the front of the list, so with two sounds the first slot
    // is the one not picked.
    EXPECT_EQ(blast.explodeSounds[0]->name, "Boom2");
  }
}

TEST(explosionForce, ItPushesAndHurtsWhatIsInRangeAndNothingBeyond) {
  CombatWorld world;
  // From the blast, the Near crate's centre is 2 units away, the wall's about 3 and the Far
  // crate's 9; only the last is out of range.
  world.Box({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, "Ground");
  GameObject& near_crate = world.Box({2.0f, 0.5f, 0.0f}, Vec3(1.0f), "Near");
  auto& near_body = near_crate.AddComponent<RigidBody>();
  auto& near_hurt = near_crate.AddComponent<DamageTaker>();
  GameObject& far_crate = world.Box({9.0f, 0.5f, 0.0f}, Vec3(1.0f), "Far");
  auto& far_body = far_crate.AddComponent<RigidBody>();
  auto& far_hurt = far_crate.AddComponent<DamageTaker>();
  GameObject& wall = world.Box({0.0f, 1.0f, 3.0f}, {2.0f, 2.0f, 0.5f}, "Wall");
  auto& wall_hurt = wall.AddComponent<DamageTaker>();
  // Crates still dropping onto the ground would have a velocity of their own and spoil the check
  // that the far one is left at rest.
  world.Frames(30);  // the crates settle

  auto& blast = Explode(world, Vec3(0.0f, 0.5f, 0.0f), Clips({"Boom1", "Boom2"}));
  world.Frames(3);
  // A single element proves that the blast hurts once, although three frames have run since it was
  // created.
  EXPECT_THAT(near_hurt.taken, ElementsAre(blast.damage));
  EXPECT_THAT(wall_hurt.taken, ElementsAre(blast.damage)) << "no body needed to be hurt";
  EXPECT_TRUE(far_hurt.taken.empty());
  // The blast is level with the crate and on its -x side, so the push shows up along +x.
  EXPECT_GT(near_body.velocity().x, 0.5f) << "pushed away from the centre";
  EXPECT_NEAR(glm::length(far_body.velocity()), 0.0f, 0.05f);
}

// A soldier with a body and a head zone (the head doubles the damage and counts headshots).
CharacterHealth& Soldier(CombatWorld& world, const Vec3& feet, float hitPoints, int& headshots) {
  GameObject& soldier = world.scene().CreateObject("Soldier");
  auto& health = soldier.AddComponent<CharacterHealth>();
  health.hitPoints = hitPoints;
  // Two separate colliders under one CharacterHealth: a blast that reaches both is counted twice
  // against the same hit points.
  for (const bool head : {false, true}) {
    GameObject& zone_object = soldier.AddChild(head ? "Head" : "Body");
    zone_object.transform().setPosition(feet + Vec3(0.0f, head ? 1.7f : 1.0f, 0.0f));
    zone_object.AddComponent<BoxCollider>().size = Vec3(0.4f);
    auto& zone = zone_object.AddComponent<HitZone>();
    if (head) {
      zone.damageMultiplier = 2.0f;
      zone.headShotSound = MakeClip("HeadShot", 0.2f);
      // The counter is held by reference, so it has to outlive the frames in which the zone can be
      // hit.
      zone.AddHeadshotListener([&headshots] { ++headshots; });
    }
  }
  return health;
}

TEST(explosionForce, ACharacterTakesOneBlastPerColliderAndItIsNeverAHeadshot) {
  CombatWorld world;
  int headshots = 0;
  // Body and head are both about a unit from the first blast, and the hit points are high enough
  // to survive it, so the exact loss can be read off.
  CharacterHealth& tough = Soldier(world, Vec3(0.0f, 0.0f, 1.0f), 1000.0f, headshots);
  // Only the head of this one is in range of the player's grenade above him, which kills him
  // through it from close by: a headshot for anything but a blast.
  CharacterHealth& weak = Soldier(world, Vec3(20.0f, 3.4f, 0.0f), 100.0f, headshots);
  GameObject& player = world.scene().CreateObject("Player");
  player.AddComponent<PlayerVitals>();
  Explode(world, Vec3(0.0f, 1.0f, 0.0f), Clips({"Boom1", "Boom2"}));
  // The head's centre is at y = 5.1 and the body's at 4.4, which puts them 4.9 and 5.6 below this
  // blast. The two soldiers stand 20 units apart, so neither blast reaches the other's target.
  Explode(world, Vec3(20.0f, 10.0f, 0.0f), Clips({"Boom1", "Boom2"})).instigator = &player;
  world.Frames(2);
  // The body takes 150 and the head twice that, leaving 550. The head's multiplier still applies
  // to a blast; only the headshot count does not.
  EXPECT_FLOAT_EQ(tough.hitPoints, 1000.0f - 150.0f - 2.0f * 150.0f);
  EXPECT_TRUE(weak.dead);
  EXPECT_EQ(headshots, 0);
}

TEST(explosionForce, TheObjectGoesAfterItsTimeWhetherOrNotTheSoundHasEnded) {
  CombatWorld world;
  Explode(world, Vec3(0.0f), Clips({"Boom1", "Boom2"}));
  world.Frames(1);
  // The two checks bracket the lifetime: the object is still there after about 4.9 seconds and
  // gone by about 5.1.
  world.Seconds(4.9);
  EXPECT_NE(world.scene().Find("Explosion"), nullptr);
  world.Seconds(0.2);
  EXPECT_EQ(world.scene().Find("Explosion"), nullptr);
}

}  // namespace
}  // namespace fo
