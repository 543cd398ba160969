// An NPC's health: hit points, the damage of each hit, and death. At 0 hit points the NPC dies
// once: its brain (when it has one) is disabled and its routines stopped, its navigation agent
// stopped where it stands, its brain taken out of the NPC directory, its colliders switched off
// (a body takes no more hits and blocks no sight), its animator put into the dying state, and the
// death event raised, exactly once, to every listener in the order they were added. Nothing of it
// reaches the heap. Hits on a dead NPC change nothing.
//
// A brain that shows the kit its state (NpcBrain) is also told of each hit, before the damage is
// taken off:
//   - An NPC that has lost more than 35 % of its hit points before this hit, and has not turned
//     in this attack, turns against its attacker: the player (unless it ignores friendly fire),
//     or an NPC of another faction. Hunters and explosions do not turn it.
//   - The player striking in melee from behind an NPC that did not see him does 32 times the
//     damage, unless the hit would have killed anyway.
//   - The time of the hit is recorded.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class NpcBrain;

// One hit as the kit's damage path carries it, from the zone that was hit to the health.
struct DamageHit {
  float damage = 0.0f;
  GameObject* attacker = nullptr;  // may be null
  Vec3 attackerPosition{0.0f};
  bool fromPlayer = false;
  bool explosion = false;
  bool melee = false;  // a strike by hand (a knife, a butt stroke), not a round
};

class CharacterHealth : public Component {
 public:
  FO_COMPONENT(CharacterHealth)

  // The share of its hit points below which a hurt NPC turns against its attacker.
  static constexpr float kTurnShare = 0.65f;
  static constexpr float kBackAttackFactor = 32.0f;
  // The animator's "AnimState" of a dying body (after idle 0, walk 1, run 2, attack 3).
  static constexpr int kDyingAnimState = 4;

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
  NpcBrain* Mind() const;
  void TurnAgainstAttacker(NpcBrain& mind, const DamageHit& hit) const;
  float DamageOf(const NpcBrain* mind, const DamageHit& hit) const;
  void Die();
  void LeaveTheWorld(NpcBrain* mind);

  std::vector<std::function<void()>> deathListeners_;
};

}  // namespace fo
