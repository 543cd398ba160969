/*
 * Takes a hit on one body part, passes it on to the NPC's health with scaled damage, and judges
 * from the health's state before and after whether it was a headshot kill. The health may be
 * shared by several zones, while headshotCounted belongs to the single zone.
 */
#include "platform/kit/HitZone.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/PlayerVitals.h"

namespace fo {

void HitZone::Describe(Fields& fields) {
  fields("health", health);
  fields("damageMultiplier", damageMultiplier);
  fields("headShotSound", headShotSound);
  fields("slowMotionChance", slowMotionChance);
  fields("slowMotionTime", slowMotionTime);
  fields("headshotCounted", headshotCounted);
}

void HitZone::OnCreate() {
  if (!health) health = gameObject().GetComponentInParent<CharacterHealth>();
}

void HitZone::AddHeadshotListener(std::function<void()> listener) {
  headshotListeners_.push_back(std::move(listener));
}

void HitZone::TakeHit(const DamageHit& hit) {
  CharacterHealth* target = health.get();
  if (target == nullptr) return;
  // Has to be read before ApplyDamage: afterwards a killing hit and a hit on a body already dead
  // look the same.
  const bool was_alive = target->alive();
  DamageHit scaled = hit;
  scaled.damage = hit.damage * damageMultiplier;
  target->ApplyDamage(scaled);
  if (CountsAsHeadshot(hit, was_alive)) CountHeadshot(hit);
}

bool HitZone::CountsAsHeadshot(const DamageHit& hit, bool wasAlive) const {
  return hit.fromPlayer && !hit.explosion && isHead() && !headshotCounted && wasAlive &&
         !health->alive() &&
         glm::distance(hit.attackerPosition, transform().position()) < kHeadshotRange;
}

void HitZone::CountHeadshot(const DamageHit& hit) {
  // Set before the listeners run, so a further hit on this zone from within one cannot count
  // again.
  headshotCounted = true;
  const std::size_t count = headshotListeners_.size();
  for (std::size_t i = 0; i < count; ++i)
    headshotListeners_[i]();
  if (auto* source = gameObject().GetComponent<AudioSource>()) source->PlayOneShot(headShotSound);
  // A chance of 0 returns without drawing a random number; at 0.25 about one counted headshot in
  // four goes on to slow motion.
  if (slowMotionChance <= 0.0f || engine().random().Value() > slowMotionChance) return;
  PlayerVitals* vitals =
      hit.attacker != nullptr ? hit.attacker->GetComponentInParent<PlayerVitals>() : nullptr;
  if (vitals != nullptr) vitals->StartSlowMotion(slowMotionTime);
}

}  // namespace fo
