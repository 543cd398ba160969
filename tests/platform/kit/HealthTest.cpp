// NPC health and hit zones: the death event once, the brain switched off, the damage multiplier,
// and which head hits count as headshot kills.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/kit/Kit.h"
#include "platform/kit/KitTestSupport.h"

namespace fo {
namespace {

// Sends damage through an NPC's hit zones and checks what follows in its health, its brain, the
// headshot count and the game's time scale. The fixture builds one soldier and a player, hooks
// counters to the death and headshot events and runs a frame before the test body starts. Tests
// make a hit with FromPlayer, hand it to a zone and read the results. The brain's routine adds one
// to `thoughts` each time it is resumed, which shows whether it is still running.
class Brain : public Component {
 public:
  FO_COMPONENT(Brain)
  void OnStart() override { Start(Think()); }
  Routine Think() {
    for (;;) {
      ++thoughts;
      co_await NextFrame();
    }
  }
  int thoughts = 0;
};

// An NPC at the origin with a body zone (x1) and a head zone (x3, with a sound) at 1.7 m.
struct Npc : ::testing::Test {
  testing::KitRun run;
  CharacterHealth* health = nullptr;
  HitZone* body = nullptr;
  HitZone* head = nullptr;
  Brain* brain = nullptr;
  GameObject* player = nullptr;
  int deaths = 0;
  int headshots = 0;

  Npc() {
    run.Load([this](Scene& scene) {
      GameObject& npc = scene.CreateObject("Soldier");
      health = &npc.AddComponent<CharacterHealth>();
      brain = &npc.AddComponent<Brain>();
      health->brain = brain;
      // Neither zone is handed a health: each takes the one on the soldier above it, so the zones
      // have to be its children.
      body = &npc.AddChild("BodyZone").AddComponent<HitZone>();
      GameObject& head_object = npc.AddChild("HeadZone");
      head_object.transform().setLocalPosition({0.0f, 1.7f, 0.0f});
      head = &head_object.AddComponent<HitZone>();
      head->damageMultiplier = 3.0f;
      head->headShotSound = MakeClip("HeadShot", 0.2f);
      head_object.AddComponent<AudioSource>();
      player = &scene.CreateObject("Player");
      player->AddComponent<PlayerVitals>();
    });
    // The build lambda fills in these pointers and Load has run it by now; before Load they are
    // still null.
    health->AddDeathListener([this] { ++deaths; });
    head->AddHeadshotListener([this] { ++headshots; });
    run.Frames(1);
  }

  DamageHit FromPlayer(float damage, float distance, bool explosion = false) const {
    DamageHit hit;
    hit.damage = damage;
    hit.attacker = player;
    // Measured from the head zone along +x while the player object stays where it is: a distance
    // of 14.9 gives the point (14.9, 1.7, 0).
    hit.attackerPosition = head->transform().position() + Vec3(distance, 0.0f, 0.0f);
    hit.fromPlayer = true;
    hit.explosion = explosion;
    return hit;
  }
};

TEST_F(Npc, ZonesFindTheirHealthAndScaleTheDamage) {
  // Added to a running scene, so the health must be found by the time AddComponent returns; no
  // frame runs before the check.
  HitZone& found = head->gameObject().AddComponent<HitZone>();
  EXPECT_EQ(found.health.get(), health) << "a zone without a health takes the one above it";
  body->TakeHit(FromPlayer(10.0f, 5.0f));
  EXPECT_FLOAT_EQ(health->hitPoints, 90.0f);
  // The multiplier turns 10 into 30, which takes the 90 left by the body hit down to 60.
  head->TakeHit(FromPlayer(10.0f, 5.0f));
  EXPECT_FLOAT_EQ(health->hitPoints, 60.0f);
  EXPECT_EQ(deaths, 0);
}

TEST_F(Npc, DiesOnceAndSwitchesItsBrainOff) {
  run.Frames(3);
  const int thoughts = brain->thoughts;
  ASSERT_GT(thoughts, 0);
  body->TakeHit(FromPlayer(60.0f, 5.0f));
  // 60 and 40 use up the 100 hit points exactly, so this checks that 0 is already dead.
  body->TakeHit(FromPlayer(40.0f, 5.0f));
  EXPECT_EQ(deaths, 1) << "exactly at 0 hit points";
  EXPECT_TRUE(health->dead);
  EXPECT_FLOAT_EQ(health->hitPoints, 0.0f);
  EXPECT_FALSE(brain->enabled());
  // Without further frames the count could not have changed anyway, and the comparison would prove
  // nothing.
  run.Frames(3);
  EXPECT_EQ(brain->thoughts, thoughts) << "the brain's routines were stopped";
  body->TakeHit(FromPlayer(500.0f, 5.0f));
  head->TakeHit(FromPlayer(500.0f, 5.0f));
  EXPECT_EQ(deaths, 1) << "a dead NPC does not die again";
  EXPECT_EQ(headshots, 0) << "a head hit on a corpse is no headshot kill";
}

TEST_F(Npc, WhichHeadHitsCountAsHeadshotKills) {
  struct Case {
    const char* what;
    bool head;
    bool fromPlayer;
    bool explosion;
    float distance;
    float damage;
    int counted;
  };
  // The head triples damage: 40 becomes 120 and kills, while 30 becomes 90 and leaves 10 hit
  // points. The body hit of 200 kills too, so there it is the zone that keeps it from counting.
  const Case cases[] = {
      {"a killing head hit from the player under 15 units", true, true, false, 14.9f, 40.0f, 1},
      {"from exactly 15 units", true, true, false, 15.0f, 40.0f, 0},
      {"from further away", true, true, false, 40.0f, 40.0f, 0},
      {"an explosion", true, true, true, 2.0f, 40.0f, 0},
      {"not from the player", true, false, false, 2.0f, 40.0f, 0},
      {"a head hit that does not kill", true, true, false, 2.0f, 30.0f, 0},
      {"a killing body hit", false, true, false, 2.0f, 200.0f, 0},
  };
  for (const Case& c : cases) {
    // The cases share one NPC, so each has to revive it and clear the head's own mark; a head that
    // has already counted would not count again.
    health->dead = false;
    health->hitPoints = 100.0f;
    head->headshotCounted = false;
    headshots = 0;
    DamageHit hit = FromPlayer(c.damage, c.distance, c.explosion);
    // The attacker is still the player object in the "not from the player" case, so the flag alone
    // decides.
    hit.fromPlayer = c.fromPlayer;
    (c.head ? head : body)->TakeHit(hit);
    EXPECT_EQ(headshots, c.counted) << c.what;
    EXPECT_EQ(head->headshotCounted, c.counted == 1) << c.what;
  }
}

TEST_F(Npc, AHeadCountsOnceInItsLifeWithOneSound) {
  head->TakeHit(FromPlayer(40.0f, 2.0f));
  // headshotCounted is left set on purpose: the second kill adds a death but neither a headshot
  // nor a sound.
  health->dead = false;  // brought back, as a respawn would
  health->hitPoints = 100.0f;
  head->TakeHit(FromPlayer(40.0f, 2.0f));
  EXPECT_EQ(headshots, 1);
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(run.runtime.audio().playCount("HeadShot"), 1u);
}

TEST_F(Npc, ALuckyHeadshotSlowsTheGameForItsTime) {
  // A chance of 1 takes the luck out of the test.
  head->slowMotionChance = 1.0f;
  head->slowMotionTime = 1.0f;
  head->TakeHit(FromPlayer(40.0f, 2.0f));
  auto& vitals = *player->GetComponent<PlayerVitals>();
  EXPECT_FLOAT_EQ(run.engine().timeScale(), vitals.slowMotionTimeScale);
  // 59 frames of a sixtieth stay just short of the second and two more pass it. The time has to
  // run unslowed, or 61 frames would not be enough.
  run.Frames(59);
  EXPECT_FLOAT_EQ(run.engine().timeScale(), vitals.slowMotionTimeScale);
  run.Frames(2);
  EXPECT_FLOAT_EQ(run.engine().timeScale(), 1.0f) << "back after a second of real time";
}

TEST_F(Npc, SlowMotionLeavesAFrozenOrChangedTimeScaleAlone) {
  auto& vitals = *player->GetComponent<PlayerVitals>();
  run.engine().setTimeScale(0.0f);
  vitals.StartSlowMotion(1.0f);
  EXPECT_FLOAT_EQ(run.engine().timeScale(), 0.0f) << "a paused game stays paused";
  run.engine().setTimeScale(1.0f);
  vitals.StartSlowMotion(0.5f);
  run.engine().setTimeScale(0.0f);  // paused meanwhile
  // Two seconds, well past the half second asked for, so the slow motion's end falls within the
  // pause and must not unfreeze the game.
  run.Frames(120);
  EXPECT_FLOAT_EQ(run.engine().timeScale(), 0.0f);
  run.engine().setTimeScale(1.0f);  // resumed: the slow motion's end finds 1 and keeps it
  run.Frames(120);
  EXPECT_FLOAT_EQ(run.engine().timeScale(), 1.0f);
}

}  // namespace
}  // namespace fo
