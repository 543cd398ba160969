#include "platform/kit/CharacterHealth.h"

#include "platform/core/Fields.h"

namespace fo {

void CharacterHealth::Describe(Fields& fields) {
  fields("hitPoints", hitPoints);
  fields("maxHitPoints", maxHitPoints);
  fields("dead", dead);
  fields("brain", brain);
}

void CharacterHealth::AddDeathListener(std::function<void()> listener) {
  deathListeners_.push_back(std::move(listener));
}

void CharacterHealth::ApplyDamage(const DamageHit& hit) {
  if (dead) return;
  hitPoints -= hit.damage;
  if (hitPoints <= 0.0f) Die();
}

void CharacterHealth::Die() {
  dead = true;
  hitPoints = 0.0f;
  if (Component* mind = brain.get()) {
    mind->setEnabled(false);
    mind->StopAllRoutines();
  }
  const std::size_t count = deathListeners_.size();
  for (std::size_t i = 0; i < count; ++i)
    deathListeners_[i]();
}

}  // namespace fo
