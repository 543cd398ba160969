/*
 * One routine, begun at start, does the timed spawning: it checks the living count at each
 * interval and calls SpawnOne, which records what it made in the list that count is taken from.
 */
#include "platform/kit/NpcSpawnSource.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/NpcBrain.h"

namespace fo {

void NpcSpawnSource::Describe(Fields& fields) {
  fields("maxAlive", maxAlive);
  fields("firstDelay", firstDelay);
  fields("spawnInterval", spawnInterval);
  fields("totalSpawns", totalSpawns);
  fields("destination", destination);
  fields("runToDestination", runToDestination);
  fields("spawnedCount", spawnedCount);
}

void NpcSpawnSource::OnStart() {
  Start(Spawning(), "Spawning");
}

int NpcSpawnSource::aliveCount() const {
  int alive = 0;
  for (const Ref<NpcBrain>& brain : made_) {
    if (brain && brain->living()) ++alive;
  }
  return alive;
}

Routine NpcSpawnSource::Spawning() {
  co_await Wait(firstDelay);
  while (!Exhausted()) {
    // At the cap the turn is skipped, not queued, so a death is made good at the next check, up to
    // spawnInterval later.
    if (aliveCount() < maxAlive) SpawnOne();
    co_await Wait(spawnInterval);
  }
}

NpcBrain* NpcSpawnSource::SpawnOne() {
  GameObject* npc = factory ? factory(*this) : nullptr;
  NpcBrain* brain = npc != nullptr ? npc->GetComponent<NpcBrain>() : nullptr;
  // A failed build is not counted towards totalSpawns; the routine tries again after the next
  // interval.
  if (brain == nullptr) return nullptr;
  ++spawnedCount;
  // Dropping the dead here keeps an endless source's list from growing with every spawn.
  std::erase_if(made_, [](const Ref<NpcBrain>& made) { return !made || !made->living(); });
  made_.emplace_back(*brain);
  npc->transform().setPosition(transform().position());
  npc->transform().setRotation(transform().rotation());
  brain->MarkSpawned();
  npc->SetActive(true);
  brain->SpawnNPC();
  if (destination) brain->GoToPosition(destination->transform().position(), runToDestination);
  return brain;
}

}  // namespace fo
