// Brings NPCs into the level at its own place: one every `spawnInterval` seconds (the first after
// `firstDelay`) while fewer than `maxAlive` of those it made live, `totalSpawns` in all (0: no
// end). Each NPC is built hidden by the scene's factory, placed here, marked as spawned (so its
// own enabling does not spawn it), shown, spawned through its brain, and sent to `destination`
// when one is set.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace fo {

class NpcBrain;

class NpcSpawnSource : public Component {
 public:
  FO_COMPONENT(NpcSpawnSource)

  // Builds one NPC, hidden, anywhere in the scene; returns its object, or null when it cannot.
  using Factory = std::function<GameObject*(NpcSpawnSource& source)>;

  int maxAlive = 3;
  float firstDelay = 0.0f;
  float spawnInterval = 5.0f;
  int totalSpawns = 0;
  Ref<GameObject> destination;  // none: they stay where they were made
  bool runToDestination = true;
  int spawnedCount = 0;
  Factory factory;

  void Describe(Fields& fields) override;
  void OnStart() override;

  int aliveCount() const;
  // Makes one NPC now (the routine calls this); null when the factory made none.
  NpcBrain* SpawnOne();

 private:
  Routine Spawning();
  bool Exhausted() const { return totalSpawns > 0 && spawnedCount >= totalSpawns; }

  std::vector<Ref<NpcBrain>> made_;
};

}  // namespace fo
