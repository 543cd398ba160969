// The spawn source: NPCs made at its place at its pace, never more alive than it allows and no
// more in all than it is given, each spawned by its brain (not its own enabling) and sent on.
#include <gtest/gtest.h>

#include "platform/kit/FakeBrain.h"
#include "platform/kit/KitTestSupport.h"

namespace fo {
namespace {

using testing::FakeBrain;

struct Spawning : ::testing::Test {
  testing::KitRun run;
  NpcSpawnSource* source = nullptr;
  GameObject* goal = nullptr;
  std::vector<FakeBrain*> made;

  void Build(int maxAlive, int total) {
    run.Load([&](Scene& scene) {
      GameObject& object = scene.CreateObject("Spawner");
      object.transform().setPosition({3.0f, 0.0f, 4.0f});
      source = &object.AddComponent<NpcSpawnSource>();
      source->maxAlive = maxAlive;
      source->totalSpawns = total;
      source->firstDelay = 1.0f;
      source->spawnInterval = 2.0f;
      goal = &scene.CreateObject("Goal");
      goal->transform().setPosition({10.0f, 0.0f, 0.0f});
      source->destination = goal;
      Scene* owner = &scene;
      source->factory = [this, owner](NpcSpawnSource&) {
        GameObject& npc = owner->CreateObject("Spawned");
        npc.SetActive(false);
        made.push_back(&npc.AddComponent<FakeBrain>());
        return &npc;
      };
    });
  }
  void Seconds(float seconds) { run.Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(Spawning, MakesThemAtItsPaceAndSendsThemOn) {
  Build(2, 0);
  Seconds(0.9f);
  EXPECT_TRUE(made.empty()) << "nothing before the first delay";
  Seconds(0.2f);
  ASSERT_EQ(made.size(), 1u);
  const FakeBrain& first = *made[0];
  EXPECT_TRUE(first.spawned);
  EXPECT_TRUE(first.gameObject().activeSelf());
  EXPECT_EQ(first.spawns, 1);
  EXPECT_EQ(first.transform().position(), Vec3(3.0f, 0.0f, 4.0f));
  EXPECT_EQ(first.orderedTo, Vec3(10.0f, 0.0f, 0.0f));
  EXPECT_TRUE(first.orderedToRun);
  Seconds(2.0f);
  EXPECT_EQ(made.size(), 2u);
  Seconds(4.0f);
  EXPECT_EQ(made.size(), 2u) << "two alive at most";
  made[0]->setEnabled(false);  // died
  Seconds(2.0f);
  EXPECT_EQ(made.size(), 3u) << "a place freed by a death is filled at the next turn";
  EXPECT_EQ(source->aliveCount(), 2);
}

TEST_F(Spawning, StopsAtItsTotal) {
  Build(5, 2);
  Seconds(10.0f);
  EXPECT_EQ(made.size(), 2u);
  EXPECT_EQ(source->spawnedCount, 2);
}

}  // namespace
}  // namespace fo
