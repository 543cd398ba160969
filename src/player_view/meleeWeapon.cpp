/*
 * Turns a `melee` message into one swing. The message handler plays sound and clip, raises the
 * firearm's flag and starts the strike routine; the routine lands the hit, and the per-frame
 * update lowers the flag once clip and routine have both ended. Each reference is tested before
 * use, so a missing one costs only its own part.
 */
#include "player_view/meleeWeapon.h"

#include "platform/animation/ModelAnimation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/WeaponHandler.h"
#include "platform/kit2/HitScanner.h"

namespace fo {

void meleeWeapon::Describe(Fields& fields) {
  fields("attackSound", attackSound);
  fields("myAudioSource", myAudioSource);
  fields("attackAnims", attackAnims);
  fields("rayfirer", rayfirer);
  fields("weaponfirer", weaponfirer);
  fields("myanimation", myanimation);
  fields("firedelay", firedelay);
  fields("swings", swings);
}

void meleeWeapon::OnCreate() {
  myanimation = gameObject().GetComponent<ModelAnimation>();
  if (rayfirer) weaponfirer = rayfirer->GetComponent<HitScanner>();
  firearm_ = gameObject().GetComponentInParent<WeaponHandler>();
}

bool meleeWeapon::OnMessage(const Message& message) {
  if (!message.Is("melee")) return false;
  // A dropped `melee` still returns true, as an accepted one does; false is kept for other
  // messages.
  if (myanimation && myanimation->isPlaying()) return true;
  if (attackAnims.empty()) return true;
  RandomGenerator& random = engine().random();
  const int pick = random.Range(0, static_cast<int>(attackAnims.size()));
  if (myAudioSource) {
    myAudioSource->clip = attackSound;
    myAudioSource->pitch = 0.9f + random.Value() * 0.1f;
    myAudioSource->Play();
  }
  if (myanimation) myanimation->Play(attackAnims[static_cast<std::size_t>(pick)]);
  ++swings;
  if (firearm_) firearm_->meleeActive = true;
  Start(DelayedStrike(), "DelayedStrike");
  return true;
}

void meleeWeapon::OnUpdate() {
  // The strike can outlast its clip: with a 0.1 s clip and a 0.2 s delay, the flag must stay up
  // until the hit lands.
  if (firearm_ && firearm_->meleeActive && !(myanimation && myanimation->isPlaying()) &&
      !IsRoutineRunning("DelayedStrike")) {
    firearm_->meleeActive = false;
  }
}

Routine meleeWeapon::DelayedStrike() {
  co_await Wait(firedelay);
  if (weaponfirer) weaponfirer->MeleeStrike();
}

}  // namespace fo
