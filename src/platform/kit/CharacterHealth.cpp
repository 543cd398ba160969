#include "platform/kit/CharacterHealth.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcDirectory.h"
#include "platform/kit/WeaponHandler.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"

namespace fo {
namespace {

// Walks the tree itself: a death must not reach the heap for a list of them.
void SwitchOffColliders(GameObject& object) {
  for (const auto& component : object.components()) {
    if (auto* collider = dynamic_cast<Collider*>(component.get())) collider->setEnabled(false);
  }
  for (std::size_t i = 0; i < object.childCount(); ++i)
    SwitchOffColliders(*object.child(i));
}

}  // namespace

void CharacterHealth::Describe(Fields& fields) {
  fields("hitPoints", hitPoints);
  fields("maxHitPoints", maxHitPoints);
  fields("dead", dead);
  fields("brain", brain);
}

void CharacterHealth::AddDeathListener(std::function<void()> listener) {
  deathListeners_.push_back(std::move(listener));
}

NpcBrain* CharacterHealth::Mind() const {
  return dynamic_cast<NpcBrain*>(brain.get());
}

void CharacterHealth::ApplyDamage(const DamageHit& hit) {
  if (dead) return;
  NpcBrain* mind = Mind();
  if (mind != nullptr) TurnAgainstAttacker(*mind, hit);
  hitPoints -= DamageOf(mind, hit);
  if (mind != nullptr) mind->RecordHit(static_cast<float>(engine().clock().time));
  if (hitPoints <= 0.0f) Die();
}

// Turning is judged on the hit points before this hit: the hit that first takes the NPC below
// the share does not turn it, the next one does.
void CharacterHealth::TurnAgainstAttacker(NpcBrain& mind, const DamageHit& hit) const {
  if (mind.turnedAgainstAttacker() || mind.hunter() || hitPoints >= kTurnShare * maxHitPoints ||
      hit.attacker == nullptr || hit.explosion) {
    return;
  }
  if (hit.fromPlayer) {
    if (mind.ignoresFriendlyFire()) return;
    mind.TargetPlayer();
    mind.RecordTurn(true);
    return;
  }
  NpcBrain* attacker = hit.attacker->GetComponentInParent<NpcBrain>();
  if (attacker == nullptr || attacker == &mind || attacker->faction() == mind.faction()) return;
  mind.TargetNpc(*attacker);
  mind.RecordTurn(false);
}

// Only the player's own melee strike counts as a back attack: a stray round from another NPC is
// no stab in the back, whatever the player holds. A strike of the close-combat kit (the knife, a
// butt stroke) says so itself, since the arsenal's weapon then is the firearm put away.
float CharacterHealth::DamageOf(const NpcBrain* mind, const DamageHit& hit) const {
  if (mind == nullptr || !hit.fromPlayer || hit.damage >= hitPoints || !mind->sawPlayerBehind()) {
    return hit.damage;
  }
  const WeaponHandler* weapon = mind->player().weapon;
  const bool melee =
      hit.melee || (weapon != nullptr && (weapon->meleeSwingDelay > 0.0f || weapon->meleeActive));
  return melee ? hit.damage * kBackAttackFactor : hit.damage;
}

void CharacterHealth::Die() {
  dead = true;
  hitPoints = 0.0f;
  NpcBrain* mind = Mind();
  if (Component* thinker = brain.get()) {
    thinker->setEnabled(false);
    thinker->StopAllRoutines();
  }
  LeaveTheWorld(mind);
  const std::size_t count = deathListeners_.size();
  for (std::size_t i = 0; i < count; ++i)
    deathListeners_[i]();
}

void CharacterHealth::LeaveTheWorld(NpcBrain* mind) {
  GameObject& body = gameObject();
  if (auto* agent = body.GetComponent<NavAgent>()) agent->Stop();
  SwitchOffColliders(body);
  if (mind != nullptr) {
    if (NpcDirectory* directory = NpcDirectory::Find(scene())) directory->Remove(*mind);
  }
  if (auto* animator = body.GetComponentInChildren<Animator>()) {
    animator->SetInteger("AnimState", kDyingAnimState);
  }
}

}  // namespace fo
