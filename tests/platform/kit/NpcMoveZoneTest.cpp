// The move zone: the player walking in sends his friendly followers to its point; with moveNpcs,
// a soldier walking in is sent there itself, running or walking as the zone says.
#include <gtest/gtest.h>

#include "platform/kit/FakeBrain.h"
#include "platform/kit/KitTestSupport.h"
#include "platform/physics/Physics.h"

namespace fo {
namespace {

using testing::FakeBrain;

struct MoveZone : ::testing::Test {
  testing::KitRun run;
  NpcMoveZone* zone = nullptr;
  FakeBrain* follower = nullptr;
  FakeBrain* walker = nullptr;
  GameObject* player = nullptr;

  MoveZone() {
    run.Load([this](Scene& scene) {
      auto& directory = scene.CreateObject("NPC Manager").AddComponent<NpcDirectory>();
      GameObject& area = scene.CreateObject("Zone");
      area.transform().setPosition({0.0f, 1.0f, 10.0f});
      auto& trigger = area.AddComponent<BoxCollider>();
      trigger.size = Vec3(4.0f);
      trigger.isTrigger = true;
      zone = &area.AddComponent<NpcMoveZone>();
      GameObject& goal = scene.CreateObject("Cover");
      goal.transform().setPosition({20.0f, 0.0f, 30.0f});
      zone->destination = &goal;
      follower = &scene.CreateObject("Follower").AddComponent<FakeBrain>();
      follower->factionNum = 1;
      follower->following = true;
      directory.Add(*follower);
      GameObject& soldier = scene.CreateObject("Soldier");
      walker = &soldier.AddComponent<FakeBrain>();
      soldier.AddChild("BodyZone").AddComponent<BoxCollider>();
      player = &scene.CreateObject("Player");
      player->AddComponent<PlayerVitals>();
      player->AddComponent<BoxCollider>();
    });
    run.Frames(2);
  }
  // Moves an object into the zone and lets the physics see it.
  void WalkIn(GameObject& object) {
    object.transform().setPosition({0.0f, 1.0f, 10.0f});
    run.Frames(2);
  }
};

TEST_F(MoveZone, ThePlayerSendsHisFollowersAndASoldierIsSentOnlyWhenTheZoneSaysSo) {
  WalkIn(walker->gameObject());
  EXPECT_EQ(walker->orders, 0) << "soldiers pass through unless the zone moves them";
  WalkIn(*player);
  EXPECT_EQ(follower->orders, 1);
  EXPECT_EQ(follower->orderedTo, Vec3(20.0f, 0.0f, 30.0f));
  EXPECT_TRUE(follower->orderedToRun);
  EXPECT_FALSE(follower->following);

  walker->transform().setPosition({0.0f, 1.0f, -20.0f});
  zone->moveNpcs = true;
  zone->runToDestination = false;
  run.Frames(2);
  WalkIn(walker->gameObject());
  EXPECT_EQ(walker->orders, 1);
  EXPECT_EQ(walker->orderedTo, Vec3(20.0f, 0.0f, 30.0f));
  EXPECT_FALSE(walker->orderedToRun);
}

}  // namespace
}  // namespace fo
