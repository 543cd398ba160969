// A brain for the kit's NPC tests: the NpcBrain interface over plain fields, recording what the
// kit did to it.
#pragma once

#include <string>

#include "platform/kit/Kit.h"

namespace fo::testing {

// Answers the kit's questions about an NPC from plain fields that a test sets directly, and turns
// the kit's commands into counters and last-value fields that the test reads back. No order moves
// anything: GoToPosition stores the point, the running flag and a count. Some commands change
// later answers, so state carries over between calls: RecordTurn makes turnedAgainstAttacker true,
// and TakeMoveOrder ends takesMoveOrders.
class FakeBrain : public NpcBrain {
 public:
  FO_COMPONENT(FakeBrain)

  int factionNum = 2;
  float eyeHeight = 1.6f;
  bool huntPlayer = false;
  PlayerPresence seenPlayer;
  bool heardPlayer = false;
  float sneakRangeMod = 0.4f;
  bool playerIsBehind = false;
  bool damaged = false;
  bool ignoreFriendlyFire = false;
  bool liveTarget = true;
  Vec3 lastVisibleTargetPosition{0.0f};
  bool following = false;

  // What the kit did.
  std::string target = "none";  // "player", the targeted NPC's object name, or "none"
  bool playerAttacked = false;
  float attackedTime = -16.0f;
  bool spawned = false;
  int spawns = 0;
  Vec3 orderedTo{0.0f};
  bool orderedToRun = false;
  int orders = 0;
  int commands = 0;

  int faction() const override { return factionNum; }
  float eyeOffset() const override { return eyeHeight; }
  bool hunter() const override { return huntPlayer; }
  // Faction 1 is friendly until RecordTurn(true) sets playerAttacked; nothing in the class clears
  // that again, so the hostility lasts.
  bool hostileToPlayer() const override { return factionNum != 1 || playerAttacked; }
  PlayerPresence player() const override { return seenPlayer; }
  bool hasHeardPlayer() const override { return heardPlayer; }
  float sneakFactor() const override { return sneakRangeMod; }
  bool sawPlayerBehind() const override { return playerIsBehind; }
  bool turnedAgainstAttacker() const override { return damaged; }
  bool ignoresFriendlyFire() const override { return ignoreFriendlyFire; }
  bool hasLiveTarget() const override { return liveTarget; }
  Vec3 lastSeenTargetAt() const override { return lastVisibleTargetPosition; }
  void TargetPlayer() override { target = "player"; }
  // Keeps the name, not the object, so NPCs sharing a name cannot be told apart by `target`.
  void TargetNpc(NpcBrain& other) override { target = other.gameObject().name(); }
  void RememberTargetAt(const Vec3& point) override { lastVisibleTargetPosition = point; }
  void RecordTurn(bool byPlayer) override {
    damaged = true;
    if (byPlayer) playerAttacked = true;
  }
  void RecordHit(float now) override { attackedTime = now; }
  void MarkSpawned() override { spawned = true; }
  void SpawnNPC() override { ++spawns; }
  void GoToPosition(const Vec3& position, bool runToPos) override {
    orderedTo = position;
    orderedToRun = runToPos;
    ++orders;
  }
  void TurnTowards(const Vec3&, float, float) override {}
  void CommandNPC() override { ++commands; }
  bool takesMoveOrders() const override { return following; }
  void TakeMoveOrder(const Vec3& point) override {
    // Goes through GoToPosition so that the order also counts in `orders`; clearing `following`
    // afterwards makes him refuse the next one.
    GoToPosition(point, true);
    following = false;
  }
};

}  // namespace fo::testing
