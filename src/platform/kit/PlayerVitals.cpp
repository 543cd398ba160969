/*
 * Keeps the hit points in bounds, remembers the last hurt, and slows the global clock through a
 * single named routine.
 */
#include "platform/kit/PlayerVitals.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace fo {

void PlayerVitals::DescribeStatics(Fields& fields) {
  fields("invulnerable", invulnerable);
}

void PlayerVitals::Describe(Fields& fields) {
  fields("hitPoints", hitPoints);
  fields("maxHitPoints", maxHitPoints);
  fields("weaponObj", weaponObj);
  fields("zoomed", zoomed);
  fields("detachedAtStart", detachedAtStart);
  fields("lastDamageTime", lastDamageTime);
  fields("lastDamageFrom", lastDamageFrom);
  fields("slowMotionTimeScale", slowMotionTimeScale);
}

void PlayerVitals::OnCreate() {
  engine().setTimeScale(1.0f);
}

void PlayerVitals::ApplyDamage(float amount) {
  if (invulnerable) return;
  hitPoints = std::clamp(hitPoints - amount, 0.0f, maxHitPoints);
}

void PlayerVitals::ApplyDamage(float amount, const Vec3& attackerPosition) {
  if (invulnerable) return;
  ApplyDamage(amount);
  // Healing stops here, so it does not overwrite the time and place of the last hurt.
  if (amount <= 0.0f) return;
  lastDamageTime = static_cast<float>(engine().clock().time);
  lastDamageFrom = attackerPosition;
}

void PlayerVitals::StartSlowMotion(float seconds) {
  if (seconds <= 0.0f || engine().timeScale() <= 0.0f) return;
  // An earlier slow motion would otherwise end in the middle of this one and set the speed back to
  // 1.
  StopRoutine("SlowMotion");
  engine().setTimeScale(slowMotionTimeScale);
  Start(SlowMotion(seconds), "SlowMotion");
}

// For 2 seconds at a scale of 0.3 it waits 0.6 of game time, which the slowed clock takes 2 real
// seconds to cover.
Routine PlayerVitals::SlowMotion(float seconds) {
  // Game time runs at the slow scale meanwhile, so this is `seconds` of real time.
  co_await Wait(seconds * slowMotionTimeScale);
  if (engine().timeScale() == slowMotionTimeScale) engine().setTimeScale(1.0f);
}

}  // namespace fo
