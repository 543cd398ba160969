#include "platform/kit/NpcDirectory.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace fo {

void NpcDirectory::Describe(Fields& fields) {
  fields("brains", brains);
}

NpcDirectory* NpcDirectory::Find(const Scene& scene) {
  GameObject* manager = scene.Find(kObjectName);
  return manager != nullptr ? manager->GetComponent<NpcDirectory>() : nullptr;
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
}

void NpcDirectory::Remove(const NpcBrain& brain) {
  std::erase_if(brains, [&](const Ref<NpcBrain>& entry) { return entry.get() == &brain; });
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
  for (const Ref<NpcBrain>& entry : brains) {
    NpcBrain* other = entry.get();
    // A brain whose NPC was removed by its spawn roll, or has died, is never a target.
    if (other == nullptr || other == &caller || !other->living()) continue;
    if (!TargetsFaction(faction, other->faction())) continue;
    const float d = glm::distance(position, other->transform().position());
    if (d < radius && d < nearest) {
      candidate = other;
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
