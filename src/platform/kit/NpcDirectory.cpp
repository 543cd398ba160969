#include "platform/kit/NpcDirectory.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace fo {

void NpcDirectory::Describe(Fields& fields) {
  fields("brains", brains);
}

// Every soldier looks for it as it starts and as it dies: the first of a scene to look keeps what
// it found for the others, so that a thousand soldiers do not walk the tree a thousand times.
NpcDirectory* NpcDirectory::Find(const Scene& scene) {
  static std::uint64_t looked_in = 0;  // the serial of the scene last looked in
  static Ref<NpcDirectory> found;
  if (looked_in == scene.serial() && found) return found.get();
  GameObject* manager = scene.Find(kObjectName);
  found = manager != nullptr ? manager->GetComponent<NpcDirectory>() : nullptr;
  looked_in = scene.serial();
  return found.get();
}

bool NpcDirectory::TargetsFaction(int faction, int other) {
  switch (faction) {
    case 1:
      return other == 2 || other == 3;
    case 2:
      return other == 1 || other == 3;
    case 3:
      return other != 3;
    default:
      return false;
  }
}

void NpcDirectory::Add(NpcBrain& brain) {
  brains.emplace_back(brain);
  entriesStale_ = true;
}

void NpcDirectory::Remove(const NpcBrain& brain) {
  std::erase_if(brains, [&](const Ref<NpcBrain>& entry) { return entry.get() == &brain; });
  entriesStale_ = true;
}

// A brain whose NPC was removed by its spawn roll, or has died, is left out: never a target.
const std::vector<NpcDirectory::Entry>& NpcDirectory::Entries() const {
  const std::uint64_t frame = engine().clock().frame;
  if (!entriesStale_ && entriesFrame_ == frame) return entries_;
  entries_.clear();
  for (const Ref<NpcBrain>& entry : brains) {
    NpcBrain* brain = entry.get();
    if (brain == nullptr || !brain->living()) continue;
    entries_.push_back({brain, brain->transform().position(), brain->faction()});
  }
  entriesFrame_ = frame;
  entriesStale_ = false;
  return entries_;
}

float NpcDirectory::NoticeRadius(const NpcBrain& caller, const PlayerPresence& player,
                                 float radius) {
  if (caller.hasHeardPlayer()) return radius;
  if (player.crouched) return radius * caller.sneakFactor();
  if (player.prone) return radius * caller.sneakFactor() * kProneNoticeFactor;
  return radius;
}

void NpcDirectory::FindClosestTarget(NpcBrain& caller, const Vec3& position, float radius,
                                     int faction) const {
  float nearest = radius;
  NpcBrain* candidate = nullptr;
  for (const Entry& entry : Entries()) {
    if (entry.brain == &caller || !TargetsFaction(faction, entry.faction)) continue;
    const float d = glm::distance(position, entry.position);
    if (d < radius && d < nearest) {
      candidate = entry.brain;
      nearest = d;
    }
  }

  const PlayerPresence player = caller.player();
  if (player.body != nullptr) {
    const float player_distance = glm::distance(position, player.position);
    if (faction != 1 && player_distance < NoticeRadius(caller, player, radius) &&
        player_distance < nearest) {
      caller.TargetPlayer();
      return;
    }
    if (caller.hunter()) {
      caller.TargetPlayer();
      return;
    }
  }
  if (candidate == nullptr) return;
  caller.TargetNpc(*candidate);
  caller.RememberTargetAt(candidate->EyePoint());
}

void NpcDirectory::MoveFollowers(const Vec3& point) const {
  for (const Ref<NpcBrain>& entry : brains) {
    NpcBrain* brain = entry.get();
    if (brain != nullptr && brain->living() && brain->faction() == 1 && brain->takesMoveOrders()) {
      brain->TakeMoveOrder(point);
    }
  }
}

}  // namespace fo
