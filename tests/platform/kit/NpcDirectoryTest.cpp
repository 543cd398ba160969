// The NPC directory: whom it proposes as a soldier's next target (factions, the nearest first,
// ties, the radius within which a low player is noticed, hunters), and the player's move order.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/kit/FakeBrain.h"
#include "platform/kit/KitTestSupport.h"

namespace fo {
namespace {

using testing::FakeBrain;

// Checks which target the directory hands to a calling brain and which brains its move order
// reaches. Each row of the choice table gets a scene of its own in Pick: the NPCs stand along +x,
// the player exists only as a presence in the caller's fields, and one call to FindClosestTarget
// leaves its answer in the caller's `target`. The other tests build their scenes by hand to look
// at the aim point, removal and follower orders. The tests add the brains to the directory
// themselves once the scene is loaded.
struct Other {
  int faction;
  float distance;  // along +x from the caller
  bool living = true;
};

// Negative, so it cannot be mistaken for a real distance; it is compared exactly, which works
// because rows pass this very constant.
constexpr float kNoPlayer = -1.0f;

struct Choice {
  const char* what;
  int faction;
  std::vector<Other> others;
  float player;          // his distance along -x, or kNoPlayer
  std::string_view how;  // any of "crouched", "prone" (the player), "heard", "hunter" (the caller)
  const char* picked;    // "player", the name of the NPC ("npc N", the N-th other), or "none"
};

// A caller at the origin with a search radius of 30 and a sneak factor of 0.4 (12 m crouched,
// 9 m prone).
std::string Pick(const Choice& choice) {
  // A fresh runtime for each row, so no target, brain or player carries over from the row before.
  testing::KitRun run;
  NpcDirectory* directory = nullptr;
  FakeBrain* caller = nullptr;
  run.Load([&](Scene& scene) {
    directory = &scene.CreateObject("NPC Manager").AddComponent<NpcDirectory>();
    caller = &scene.CreateObject("caller").AddComponent<FakeBrain>();
    for (std::size_t i = 0; i < choice.others.size(); ++i) {
      GameObject& object = scene.CreateObject("npc " + std::to_string(i));
      object.transform().setPosition({choice.others[i].distance, 0.0f, 0.0f});
      auto& other = object.AddComponent<FakeBrain>();
      other.factionNum = choice.others[i].faction;
      // Death is expressed by switching the brain off, the same state a killed NPC's health leaves
      // it in.
      if (!choice.others[i].living) other.setEnabled(false);
    }
  });
  // The caller is added too, at distance 0 from the search point, so every row also shows that it
  // is not picked as its own target.
  for (FakeBrain* brain : run.engine().scene()->FindComponents<FakeBrain>())
    directory->Add(*brain);
  // Looks for the word anywhere in the text, so one row can combine several, as "crouched heard"
  // does.
  auto has = [&](std::string_view word) { return choice.how.find(word) != std::string_view::npos; };
  caller->factionNum = choice.faction;
  caller->heardPlayer = has("heard");
  caller->huntPlayer = has("hunter");
  // Without a player, seenPlayer keeps its default state and no body is set.
  if (choice.player != kNoPlayer) {
    caller->seenPlayer.body = &caller->gameObject();  // any object: the directory reads only where
    caller->seenPlayer.position = {-choice.player, 0.0f, 0.0f};
    caller->seenPlayer.crouched = has("crouched");
    caller->seenPlayer.prone = has("prone");
  }
  // The faction is passed in as well as held by the caller; both come from the same row so that
  // they agree.
  directory->FindClosestTarget(*caller, {0.0f, 0.0f, 0.0f}, 30.0f, choice.faction);
  return caller->target;
}

TEST(NpcDirectory, ChoosesTheNearestTargetByFactionAndNoticingRadius) {
  // A crouching player is noticed within 30 x 0.4 = 12 m, so at 13 m he loses to an enemy at 20 m
  // although he is nearer. Having been heard restores the full 30 m, which is why 25 m is enough
  // in that row. The radius itself is outside: an NPC at exactly 30 is not picked. A hunter skips
  // both the radius and the comparison, taking the player at 100 m over an enemy at 5 m.
  const Choice choices[] = {
      {"an enemy nearer than the player", 2, {{1, 5.0f}}, 10.0f, "", "npc 0"},
      {"the player nearer than an enemy", 2, {{1, 10.0f}}, 5.0f, "", "player"},
      {"two at the same distance: the earlier", 2, {{1, 8.0f}, {3, 8.0f}}, kNoPlayer, "", "npc 0"},
      {"a comrade is no target", 2, {{2, 3.0f}, {1, 8.0f}}, kNoPlayer, "", "npc 1"},
      {"the nearest of several", 2, {{1, 20.0f}, {3, 12.0f}, {1, 15.0f}}, kNoPlayer, "", "npc 1"},
      {"a friend never picks the player", 1, {{2, 20.0f}}, 2.0f, "", "npc 0"},
      {"a friend fights faction 3", 1, {{3, 20.0f}}, kNoPlayer, "", "npc 0"},
      {"a friend leaves other friends alone", 1, {{1, 2.0f}, {4, 3.0f}}, kNoPlayer, "", "none"},
      {"faction 2 fights faction 3", 2, {{3, 6.0f}}, kNoPlayer, "", "npc 0"},
      {"faction 2 leaves faction 4 alone", 2, {{4, 6.0f}}, kNoPlayer, "", "none"},
      {"faction 3 fights every other faction", 3, {{3, 2.0f}, {4, 6.0f}}, kNoPlayer, "", "npc 1"},
      {"another faction fights no NPC", 5, {{1, 2.0f}, {2, 3.0f}}, kNoPlayer, "", "none"},
      {"another faction still picks the player", 5, {{1, 2.0f}}, 10.0f, "", "player"},
      {"nothing within the radius", 2, {{1, 30.0f}}, 31.0f, "", "none"},
      {"a dead NPC is no target", 2, {{1, 4.0f, false}, {1, 9.0f}}, kNoPlayer, "", "npc 1"},
      {"a crouching player within 12 m", 2, {}, 11.9f, "crouched", "player"},
      {"a crouching player beyond 12 m", 2, {}, 12.1f, "crouched", "none"},
      {"a prone player within 9 m", 2, {}, 8.9f, "prone", "player"},
      {"a prone player beyond 9 m", 2, {}, 9.1f, "prone", "none"},
      {"a crouching player once heard: 30 m", 2, {}, 25.0f, "crouched heard", "player"},
      {"a crouching player out of notice, an enemy further",
       2,
       {{1, 20.0f}},
       13.0f,
       "crouched",
       "npc 0"},
      {"a hunter takes the player wherever he is", 2, {{1, 5.0f}}, 100.0f, "hunter", "player"},
  };
  for (const Choice& choice : choices)
    EXPECT_EQ(Pick(choice), choice.picked) << choice.what;
}

TEST(NpcDirectory, AnNpcPickedIsAimedAtItsEyes) {
  testing::KitRun run;
  NpcDirectory* directory = nullptr;
  FakeBrain* caller = nullptr;
  FakeBrain* enemy = nullptr;
  run.Load([&](Scene& scene) {
    directory = &scene.CreateObject("NPC Manager").AddComponent<NpcDirectory>();
    caller = &scene.CreateObject("caller").AddComponent<FakeBrain>();
    GameObject& object = scene.CreateObject("enemy");
    // Off both axes, so a swapped or dropped coordinate shows: with eyes at 1.5 the aim point is
    // (4, 1.5, 3), at a ground distance of 5 and well within the radius.
    object.transform().setPosition({4.0f, 0.0f, 3.0f});
    enemy = &object.AddComponent<FakeBrain>();
    enemy->factionNum = 1;
    enemy->eyeHeight = 1.5f;
  });
  EXPECT_EQ(NpcDirectory::Find(*run.engine().scene()), directory);
  directory->Add(*caller);
  directory->Add(*enemy);
  directory->FindClosestTarget(*caller, {0.0f, 0.0f, 0.0f}, 30.0f, 2);
  EXPECT_EQ(caller->target, "enemy");
  EXPECT_EQ(caller->lastVisibleTargetPosition, Vec3(4.0f, 1.5f, 3.0f));

  directory->Remove(*enemy);
  // The fake keeps its last target, so without this reset the earlier "enemy" would still be there
  // when nothing is chosen.
  caller->target = "none";
  directory->FindClosestTarget(*caller, {0.0f, 0.0f, 0.0f}, 30.0f, 2);
  EXPECT_EQ(caller->target, "none") << "a removed brain is never chosen";
  // The caller is the one left, so Remove took out just the brain it was given.
  ASSERT_EQ(directory->brains.size(), 1u);
}

TEST(NpcDirectory, SendsOnlyFriendlyFollowersToThePoint) {
  testing::KitRun run;
  NpcDirectory* directory = nullptr;
  std::vector<FakeBrain*> brains;
  run.Load([&](Scene& scene) {
    directory = &scene.CreateObject("NPC Manager").AddComponent<NpcDirectory>();
    for (int i = 0; i < 4; ++i)
      brains.push_back(&scene.CreateObject("npc").AddComponent<FakeBrain>());
  });
  // One brain meets all the conditions and the other three each miss a single one: not following,
  // wrong faction, or switched off.
  brains[0]->factionNum = 1;  // a follower
  brains[0]->following = true;
  brains[1]->factionNum = 1;  // a friend standing at his post
  brains[2]->factionNum = 2;  // an enemy "following" is no follower of the player
  brains[2]->following = true;
  brains[3]->factionNum = 1;  // a dead follower
  brains[3]->following = true;
  brains[3]->setEnabled(false);
  for (FakeBrain* brain : brains)
    directory->Add(*brain);
  // The order reaches the follower through TakeMoveOrder, which makes him run and ends his
  // following, so a second call would no longer move him.
  directory->MoveFollowers({5.0f, 0.0f, 7.0f});
  EXPECT_EQ(brains[0]->orders, 1);
  EXPECT_EQ(brains[0]->orderedTo, Vec3(5.0f, 0.0f, 7.0f));
  EXPECT_TRUE(brains[0]->orderedToRun);
  EXPECT_FALSE(brains[0]->following);
  // All four objects are named "npc", so the index is what identifies a failing brain.
  for (int i = 1; i < 4; ++i)
    EXPECT_EQ(brains[static_cast<std::size_t>(i)]->orders, 0) << i;
}

}  // namespace
}  // namespace fo
