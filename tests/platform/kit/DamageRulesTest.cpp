// What a hit does to an NPC's brain through its health: turning against the attacker once it is
// below 65 % of its hit points, the stab in the back, the time of the hit; and what its death
// takes away (its brain, its place in the directory, its agent, its colliders).
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/kit/FakeBrain.h"
#include "platform/kit/KitTestSupport.h"

namespace fo {
namespace {

using testing::FakeBrain;

enum class From { kPlayer, kFoe, kComrade, kNobody };

struct HitCase {
  const char* what;
  float hitPointsBefore;
  float damage;
  From from;
  bool explosion = false;
  bool alreadyTurned = false;
  bool hunter = false;
  bool ignoresFriendlyFire = false;
  bool playerBehind = false;
  float meleeSwingDelay = 0.0f;
  bool meleeActive = false;
  // Expected.
  const char* target = "none";
  bool playerAttacked = false;
  float hitPointsAfter = 0.0f;
};

struct Hurt : ::testing::Test {
  testing::KitRun run;
  CharacterHealth* health = nullptr;
  FakeBrain* brain = nullptr;
  FakeBrain* foe = nullptr;
  FakeBrain* comrade = nullptr;
  GameObject* player = nullptr;
  WeaponHandler* weapon = nullptr;

  Hurt() {
    run.Load([this](Scene& scene) {
      GameObject& npc = scene.CreateObject("Soldier");
      health = &npc.AddComponent<CharacterHealth>();
      brain = &npc.AddComponent<FakeBrain>();
      health->brain = brain;
      foe = &scene.CreateObject("Foe").AddComponent<FakeBrain>();
      foe->factionNum = 3;
      comrade = &scene.CreateObject("Comrade").AddComponent<FakeBrain>();
      player = &scene.CreateObject("Player");
      player->AddComponent<PlayerVitals>();
      weapon = &player->AddChild("Knife").AddComponent<WeaponHandler>();
    });
    brain->seenPlayer.body = player;
    brain->seenPlayer.weapon = weapon;
    run.Frames(3);
  }

  DamageHit HitFrom(From from, float damage, bool explosion) const {
    DamageHit hit;
    hit.damage = damage;
    hit.explosion = explosion;
    hit.fromPlayer = from == From::kPlayer;
    switch (from) {
      case From::kPlayer:
        hit.attacker = player;
        break;
      case From::kFoe:
        hit.attacker = &foe->gameObject();
        break;
      case From::kComrade:
        hit.attacker = &comrade->gameObject();
        break;
      case From::kNobody:
        break;
    }
    return hit;
  }
};

TEST_F(Hurt, TurningAndStabsInTheBack) {
  const HitCase cases[] = {
      {"the hit that first takes it below 65 % does not turn it", 100.0f, 40.0f, From::kPlayer,
       false, false, false, false, false, 0.0f, false, "none", false, 60.0f},
      {"the next hit from the player turns it against him for good", 60.0f, 10.0f, From::kPlayer,
       false, false, false, false, false, 0.0f, false, "player", true, 50.0f},
      {"at exactly 65 % it does not turn", 65.0f, 10.0f, From::kPlayer, false, false, false, false,
       false, 0.0f, false, "none", false, 55.0f},
      {"unless it ignores friendly fire", 60.0f, 10.0f, From::kPlayer, false, false, false, true,
       false, 0.0f, false, "none", false, 50.0f},
      {"it turns once an attack", 60.0f, 10.0f, From::kPlayer, false, true, false, false, false,
       0.0f, false, "none", false, 50.0f},
      {"a hunter does not turn", 60.0f, 10.0f, From::kPlayer, false, false, true, false, false,
       0.0f, false, "none", false, 50.0f},
      {"an explosion does not turn it", 60.0f, 10.0f, From::kPlayer, true, false, false, false,
       false, 0.0f, false, "none", false, 50.0f},
      {"a hit from nobody does not turn it", 60.0f, 10.0f, From::kNobody, false, false, false,
       false, false, 0.0f, false, "none", false, 50.0f},
      {"a soldier of another faction is turned against", 60.0f, 10.0f, From::kFoe, false, false,
       false, false, false, 0.0f, false, "Foe", false, 50.0f},
      {"a comrade is forgiven", 60.0f, 10.0f, From::kComrade, false, false, false, false, false,
       0.0f, false, "none", false, 50.0f},
      {"a knife from behind does 32 times the damage", 100.0f, 2.0f, From::kPlayer, false, false,
       false, false, true, 0.4f, false, "none", false, 36.0f},
      {"so does any weapon swung in melee", 100.0f, 2.0f, From::kPlayer, false, false, false, false,
       true, 0.0f, true, "none", false, 36.0f},
      {"a killing hit from behind is not multiplied", 100.0f, 100.0f, From::kPlayer, false, false,
       false, false, true, 0.4f, false, "none", false, 0.0f},
      {"a round from behind is no stab", 100.0f, 2.0f, From::kPlayer, false, false, false, false,
       true, 0.0f, false, "none", false, 98.0f},
      {"a knife seen coming is no stab", 100.0f, 2.0f, From::kPlayer, false, false, false, false,
       false, 0.4f, false, "none", false, 98.0f},
      {"another soldier's round is never a stab", 100.0f, 2.0f, From::kFoe, false, false, false,
       false, true, 0.4f, false, "none", false, 98.0f},
  };
  for (const HitCase& c : cases) {
    health->dead = false;
    health->hitPoints = c.hitPointsBefore;
    brain->target = "none";
    brain->playerAttacked = false;
    brain->damaged = c.alreadyTurned;
    brain->huntPlayer = c.hunter;
    brain->ignoreFriendlyFire = c.ignoresFriendlyFire;
    brain->playerIsBehind = c.playerBehind;
    brain->attackedTime = -16.0f;
    weapon->meleeSwingDelay = c.meleeSwingDelay;
    weapon->meleeActive = c.meleeActive;
    health->ApplyDamage(HitFrom(c.from, c.damage, c.explosion));
    EXPECT_EQ(brain->target, c.target) << c.what;
    EXPECT_EQ(brain->playerAttacked, c.playerAttacked) << c.what;
    EXPECT_EQ(brain->damaged, c.alreadyTurned || std::string(c.target) != "none") << c.what;
    EXPECT_FLOAT_EQ(health->hitPoints, c.hitPointsAfter) << c.what;
    EXPECT_FLOAT_EQ(brain->attackedTime, static_cast<float>(run.engine().clock().time)) << c.what;
  }
}

TEST(NpcDeath, TakesTheBrainAwayAndLeavesTheBodyDying) {
  testing::KitRun run;
  CharacterHealth* health = nullptr;
  FakeBrain* brain = nullptr;
  NpcDirectory* directory = nullptr;
  Animator* animator = nullptr;
  run.Load([&](Scene& scene) {
    directory = &scene.CreateObject("NPC Manager").AddComponent<NpcDirectory>();
    GameObject& npc = scene.CreateObject("Soldier");
    health = &npc.AddComponent<CharacterHealth>();
    animator = &npc.AddChild("Model").AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    controller->states.push_back({"Idle", -1, 1.0f});
    controller->parameters.push_back({"AnimState", false, 0});
    animator->controller = controller;
    brain = &npc.AddComponent<FakeBrain>();
    health->brain = brain;
  });
  directory->Add(*brain);
  run.Frames(2);
  int deaths = 0;
  health->AddDeathListener([&] { ++deaths; });
  DamageHit hit;
  hit.damage = 150.0f;
  health->ApplyDamage(hit);
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(brain->enabled());
  EXPECT_TRUE(directory->brains.empty());
  EXPECT_EQ(animator->GetInteger("AnimState"), CharacterHealth::kDyingAnimState);
}

}  // namespace
}  // namespace fo
