// What a hit does to an NPC's brain through its health: turning against the attacker once it is
// below 65 % of its hit points, the stab in the back, the time of the hit; and what its death
// takes away (its brain, its place in the directory, its agent's motion, its colliders).
#include <gtest/gtest.h>

#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/kit/FakeBrain.h"
#include "platform/kit/KitTestSupport.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"

namespace fo {
namespace {

using testing::FakeBrain;

enum class From { kPlayer, kFoe, kComrade, kNobody };

// One hit on the soldier: its state before, the hit, and what is expected afterwards. Hit points
// are absolute, out of 100 in these cases, so the 65 % limit lies at 65.
struct HitCase {
  const char* what;
  float hitPointsBefore;
  float damage;
  From from;
  // Any of: "explosion" (the hit), "turned", "hunter", "forgiving", "behind" (the NPC: already
  // turned in this attack, a hunter, ignoring friendly fire, with the player seen behind it),
  // "knife", "swinging" (the player's weapon: a melee weapon, in a melee attack), "strike" (the
  // hit: a strike by hand).
  std::string_view how;
  const char* target;  // what it is after, afterwards: "player", "Foe" or "none"
  bool playerAttacked;
  float hitPointsAfter;
};

// One soldier with real health and a fake brain that the tests set up and read back, and others
// who can be named as attackers. The table below reuses them for each case, so whatever a hit can
// change has to be set again before the next one.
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
      // A faction other than the default that the soldier and the comrade keep. This alone makes
      // the foe an enemy and the comrade a friend.
      foe->factionNum = 3;
      comrade = &scene.CreateObject("Comrade").AddComponent<FakeBrain>();
      player = &scene.CreateObject("Player");
      player->AddComponent<PlayerVitals>();
      weapon = &player->AddChild("Knife").AddComponent<WeaponHandler>();
    });
    // The brain's knowledge of the player is filled in by hand. The stab rule depends on the
    // weapon named here, so it has to be the same one the cases change.
    brain->seenPlayer.body = player;
    brain->seenPlayer.weapon = weapon;
    run.Frames(3);
  }

  DamageHit HitFrom(From from, float damage, bool explosion) const {
    DamageHit hit;
    hit.damage = damage;
    hit.explosion = explosion;
    // The flag and the attacker are set together, so they agree on whether the player struck. For
    // kNobody neither is set.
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
  // The limit is checked against the hit points before the hit, and strictly: 100 falling to 60
  // does not turn the soldier, 60 falling to 50 does, and exactly 65 does not. A stab takes 32
  // times the damage, so 2 becomes 64 and leaves 36. The killing hit of 100 leaves 0 and not a
  // number far below it.
  const HitCase cases[] = {
      {"the hit that first takes it below 65 % does not turn it", 100, 40, From::kPlayer, "",
       "none", false, 60},
      {"the next hit from the player turns it against him for good", 60, 10, From::kPlayer, "",
       "player", true, 50},
      {"at exactly 65 % it does not turn", 65, 10, From::kPlayer, "", "none", false, 55},
      {"unless it ignores friendly fire", 60, 10, From::kPlayer, "forgiving", "none", false, 50},
      {"it turns once an attack", 60, 10, From::kPlayer, "turned", "none", false, 50},
      {"a hunter does not turn", 60, 10, From::kPlayer, "hunter", "none", false, 50},
      {"an explosion does not turn it", 60, 10, From::kPlayer, "explosion", "none", false, 50},
      {"a hit from nobody does not turn it", 60, 10, From::kNobody, "", "none", false, 50},
      {"a soldier of another faction is turned against", 60, 10, From::kFoe, "", "Foe", false, 50},
      {"a comrade is forgiven", 60, 10, From::kComrade, "", "none", false, 50},
      {"a knife from behind does 32 times the damage", 100, 2, From::kPlayer, "behind knife",
       "none", false, 36},
      {"so does any weapon swung in melee", 100, 2, From::kPlayer, "behind swinging", "none", false,
       36},
      {"so does the close-combat kit's strike, whatever the arsenal holds", 100, 2, From::kPlayer,
       "behind strike", "none", false, 36},
      {"a killing hit from behind is not multiplied", 100, 100, From::kPlayer, "behind knife",
       "none", false, 0},
      {"a round from behind is no stab", 100, 2, From::kPlayer, "behind", "none", false, 98},
      {"a knife seen coming is no stab", 100, 2, From::kPlayer, "knife", "none", false, 98},
      {"another soldier's round is never a stab", 100, 2, From::kFoe, "behind knife", "none", false,
       98},
  };
  for (const HitCase& c : cases) {
    // Looks for a word anywhere in the text, so several can be joined in one string and an empty
    // string sets none of them. A new word must not be part of another, or both would be found.
    auto has = [&](std::string_view word) { return c.how.find(word) != std::string_view::npos; };
    // A killing row would leave the soldier dead for the rows after it, so the flag is cleared
    // before the hit points are set.
    health->dead = false;
    health->hitPoints = c.hitPointsBefore;
    brain->target = "none";
    brain->playerAttacked = false;
    // Set in advance, this flag means the soldier has already turned in this attack, and it blocks
    // a second turn.
    brain->damaged = has("turned");
    brain->huntPlayer = has("hunter");
    brain->ignoreFriendlyFire = has("forgiving");
    brain->playerIsBehind = has("behind");
    // A time the clock cannot show, so the check at the end passes only if the hit itself wrote
    // the current time.
    brain->attackedTime = -16.0f;
    // A swing delay above 0 is what marks a melee weapon. The other way to a stab is meleeActive,
    // which counts for a weapon without such a delay too.
    weapon->meleeSwingDelay = has("knife") ? 0.4f : 0.0f;
    weapon->meleeActive = has("swinging");
    DamageHit hit = HitFrom(c.from, c.damage, has("explosion"));
    // A strike by hand is marked on the hit itself, so it counts as a stab with neither of the
    // weapon's two marks set.
    hit.melee = has("strike");
    health->ApplyDamage(hit);
    EXPECT_EQ(brain->target, c.target) << c.what;
    EXPECT_EQ(brain->playerAttacked, c.playerAttacked) << c.what;
    // The flag should be up if it was set beforehand or if this hit gave the soldier a target. The
    // conversion to std::string makes this compare text; two plain char pointers would compare
    // addresses.
    EXPECT_EQ(brain->damaged, has("turned") || std::string(c.target) != "none") << c.what;
    EXPECT_FLOAT_EQ(health->hitPoints, c.hitPointsAfter) << c.what;
    // Holds for each row: hits that are forgiven or do not turn the soldier still record their
    // time.
    EXPECT_FLOAT_EQ(brain->attackedTime, static_cast<float>(run.engine().clock().time)) << c.what;
  }
}

TEST(NpcDeath, TakesTheSoldierOutOfTheFightAndLeavesTheBodyDying) {
  testing::KitRun run;
  CharacterHealth* health = nullptr;
  FakeBrain* brain = nullptr;
  NpcDirectory* directory = nullptr;
  Animator* animator = nullptr;
  NavAgent* agent = nullptr;
  BoxCollider* zone = nullptr;
  run.Load([&](Scene& scene) {
    directory = &scene.CreateObject("NPC Manager").AddComponent<NpcDirectory>();
    GameObject& npc = scene.CreateObject("Soldier");
    health = &npc.AddComponent<CharacterHealth>();
    agent = &npc.AddComponent<NavAgent>();
    // The collider sits on a child object, so its being off afterwards shows that the death
    // reaches below the soldier's own object.
    zone = &npc.AddChild("BodyZone").AddComponent<BoxCollider>();
    animator = &npc.AddChild("Model").AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    controller->states.push_back({"Idle", -1, 1.0f});
    // Declared so that the animator has an integer of this name, starting at 0, for the death to
    // set and the test to read back.
    controller->parameters.push_back({"AnimState", false, 0});
    animator->controller = controller;
    brain = &npc.AddComponent<FakeBrain>();
    health->brain = brain;
  });
  // Entered by hand, so that the empty list at the end shows a removal and not a soldier who was
  // never listed.
  directory->Add(*brain);
  run.Frames(2);
  int deaths = 0;
  health->AddDeathListener([&] { ++deaths; });
  DamageHit hit;
  hit.damage = 150.0f;
  // No frame is run after this call, so the listener, the brain, the directory, the agent, the
  // collider and the animation all have to be dealt with before ApplyDamage returns.
  health->ApplyDamage(hit);
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(brain->enabled());
  EXPECT_TRUE(directory->brains.empty());
  EXPECT_TRUE(agent->isStopped());
  EXPECT_FALSE(zone->enabled()) << "a body takes no more hits and blocks no sight";
  EXPECT_EQ(animator->GetInteger("AnimState"), CharacterHealth::kDyingAnimState);
}

}  // namespace
}  // namespace fo
