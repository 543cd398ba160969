// One body part of an NPC that a hit can land on: it scales the hit's damage by its multiplier
// and hands it to the NPC's health. A zone with a head-shot sound is a head.
//
// A head counts a headshot kill once in its life: the hit comes from the player, is no
// explosion, kills the NPC (it was alive before and is dead after), and the attacker stood less
// than kHeadshotRange units from the zone. Counting raises the zone's headshot event (the
// mission's counter listens), plays the sound on the zone's audio source and, by the zone's
// chance, slows the game down through the player's vitals.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/kit/CharacterHealth.h"

namespace fo {

class HitZone : public Component {
 public:
  FO_COMPONENT(HitZone)

  Ref<CharacterHealth> health;  // looked up above the zone when not set
  float damageMultiplier = 1.0f;
  std::shared_ptr<const AudioClip> headShotSound;
  float slowMotionChance = 0.0f;  // 0..1, per counted headshot
  float slowMotionTime = 1.0f;    // seconds of real time
  bool headshotCounted = false;

  static constexpr float kHeadshotRange = 15.0f;

  void Describe(Fields& fields) override;
  void OnCreate() override;

  bool isHead() const { return headShotSound != nullptr; }
  // A hit on this zone; hit.damage is before the multiplier.
  void TakeHit(const DamageHit& hit);
  void AddHeadshotListener(std::function<void()> listener);

 private:
  bool CountsAsHeadshot(const DamageHit& hit, bool wasAlive) const;
  void CountHeadshot(const DamageHit& hit);

  std::vector<std::function<void()>> headshotListeners_;
};

}  // namespace fo
