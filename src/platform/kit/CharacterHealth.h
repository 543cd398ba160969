// An NPC's health: hit points, the damage of each hit, and death. At 0 hit points the NPC dies
// once: its brain (when it has one) is disabled and its routines stopped, and the death event is
// raised, exactly once, to every listener in the order they were added. Hits on a dead NPC change
// nothing.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

// One hit as the kit's damage path carries it, from the zone that was hit to the health.
struct DamageHit {
  float damage = 0.0f;
  GameObject* attacker = nullptr;  // may be null
  Vec3 attackerPosition{0.0f};
  bool fromPlayer = false;
  bool explosion = false;
};

class CharacterHealth : public Component {
 public:
  FO_COMPONENT(CharacterHealth)

  float hitPoints = 100.0f;
  float maxHitPoints = 100.0f;
  bool dead = false;
  Ref<Component> brain;  // the NPC's brain, switched off at death; may be empty

  void Describe(Fields& fields) override;

  // Removes the hit's damage while the NPC lives; at 0 or below it dies (hit points read 0).
  void ApplyDamage(const DamageHit& hit);
  bool alive() const { return !dead; }

  // Called when the NPC dies. Listeners added while the event is raised wait for a death that
  // never comes again.
  void AddDeathListener(std::function<void()> listener);

 private:
  void Die();

  std::vector<std::function<void()>> deathListeners_;
};

}  // namespace fo
