/*
 * Turns one call of Fire into a timed burst of ray shots. Fire only tests whether the gun may
 * shoot and starts Burst, which calls ShootOnce for each round and hands over to Reload once the
 * magazine is empty. ShootOnce bends the aim through Spread, casts the ray and passes the first
 * foreign hit to Strike, which decides who is hurt. The routines and Fire work on the same state:
 * reloading, lastShotTime and roundsInMagazine.
 */
#include "platform/kit/NpcWeapon.h"

#include <cmath>
#include <numbers>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/kit/HitZone.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/math/Rotation.h"

namespace fo {

void NpcWeapon::Describe(Fields& fields) {
  fields("brain", brain);
  fields("damage", damage);
  fields("roundsPerMinute", roundsPerMinute);
  fields("burstRounds", burstRounds);
  fields("magazineSize", magazineSize);
  fields("roundsInMagazine", roundsInMagazine);
  fields("reloadTime", reloadTime);
  fields("spreadDegrees", spreadDegrees);
  fields("playerDamageScale", playerDamageScale);
  fields("spreadScale", spreadScale);
  fields("range", range);
  fields("shotSound", shotSound);
  fields("reloading", reloading);
  fields("lastShotTime", lastShotTime);
  fields("roundsFired", roundsFired);
}

void NpcWeapon::OnCreate() {
  if (!brain) brain = gameObject().GetComponentInParent<NpcBrain>();
  voice_ = gameObject().GetComponent<AudioSource>();
  hits_.reserve(kKeptHits);
}

// Room for a burst and a reload, made as the gun is shown rather than at its first shot.
void NpcWeapon::OnEnable() {
  RoutineScheduler& routines = scene().routines();
  routines.Prime(Burst());
  routines.Prime(Reload());
}

void NpcWeapon::AddShotListener(std::function<void(const Vec3&, const Vec3&)> listener) {
  shotListeners_.push_back(std::move(listener));
}

float NpcWeapon::Now() const {
  return static_cast<float>(engine().clock().time);
}

float NpcWeapon::FireInterval() const {
  // 600 rounds a minute give 60 / 600 = 0.1 s; a rate of zero or less gives no wait instead of a
  // division by zero.
  return roundsPerMinute > 0.0f ? 60.0f / roundsPerMinute : 0.0f;
}

void NpcWeapon::Fire() {
  if (reloading || !brain || Now() < lastShotTime + FireInterval()) return;
  // A burst still running is replaced, so two never overlap and the round count begins again at 0.
  StopRoutine("Burst");
  Start(Burst(), "Burst");
}

Routine NpcWeapon::Burst() {
  for (int round = 0; round < burstRounds; ++round) {
    // The first round goes whatever the target; the rest only while it lasts.
    if (round > 0 && (!brain || !brain->living() || !brain->hasLiveTarget())) co_return;
    ShootOnce();
    // The rest of the burst is dropped: with 30 rounds and full bursts of 3, the tenth burst ends
    // here on its last round.
    if (roundsInMagazine <= 0) {
      Start(Reload(), "Reload");
      co_return;
    }
    co_await Wait(FireInterval());
  }
}

Routine NpcWeapon::Reload() {
  // Set before the wait, so that Fire refuses for the whole of reloadTime.
  reloading = true;
  co_await Wait(reloadTime);
  roundsInMagazine = magazineSize;
  reloading = false;
}

// A direction within a cone of `spreadDegrees` (times the difficulty's factor) about the aim,
// evenly over the cone's disc.
Vec3 NpcWeapon::Spread(const Vec3& direction) {
  const float cone = spreadDegrees * spreadScale;
  if (cone <= 0.0f) return direction;
  RandomGenerator& random = engine().random();
  // The root keeps rounds from crowding the middle: a draw of 0.25 on a 3 degree cone gives 1.5,
  // so a quarter of the rounds fall within half the angle, which is a quarter of the disc.
  const float off = cone * std::sqrt(random.Value());
  const float around = random.Range(0.0f, 360.0f);
  // Within about 8 degrees of vertical the cross product with kUp shrinks towards zero and could
  // not be normalized well, so kRight serves as the tipping axis.
  const Vec3 side =
      std::abs(direction.y) < 0.99f ? glm::normalize(glm::cross(kUp, direction)) : kRight;
  const Vec3 tipped = AngleAxis(off, side) * direction;
  return glm::normalize(AngleAxis(around, direction) * tipped);
}

void NpcWeapon::ShootOnce() {
  lastShotTime = Now();
  --roundsInMagazine;
  ++roundsFired;
  if (voice_ && shotSound) voice_->PlayOneShot(shotSound);

  const Vec3 from = transform().position();
  const Vec3 aim = brain->lastSeenTargetAt() - from;
  const float length = glm::length(aim);
  // A target point on the muzzle itself has no direction; the gun's forward stands in.
  const Vec3 direction = Spread(length > 1e-4f ? aim / length : transform().forward());
  Vec3 to = from + direction * range;
  if (PhysicsWorld* physics = services().physics) {
    physics->RaycastAll(from, direction, range, hits_, hitMask);
    const GameObject& shooter = brain->gameObject();
    // Taking the first foreign hit counts on hits_ being ordered from the muzzle outwards.
    for (const RayHit& hit : hits_) {
      if (hit.object == nullptr || hit.object->IsSelfOrDescendantOf(shooter)) continue;
      to = hit.point;
      Strike(hit, from);
      break;
    }
  }
  const std::size_t count = shotListeners_.size();
  for (std::size_t i = 0; i < count; ++i)
    shotListeners_[i](from, to);
}

void NpcWeapon::Strike(const RayHit& hit, const Vec3& from) {
  if (auto* vitals = hit.object->GetComponentInParent<PlayerVitals>()) {
    if (brain->hostileToPlayer()) vitals->ApplyDamage(damage * playerDamageScale, from);
    return;
  }
  // Without a health or an NpcBrain behind it, the zone takes the hit whatever the shooter's
  // faction.
  if (auto* zone = hit.object->GetComponentInParent<HitZone>()) {
    const CharacterHealth* health = zone->health.get();
    const auto* target =
        health != nullptr ? dynamic_cast<const NpcBrain*>(health->brain.get()) : nullptr;
    if (target != nullptr && target->faction() == brain->faction()) return;
    DamageHit struck;
    struck.damage = damage;
    struck.attacker = &brain->gameObject();
    struck.attackerPosition = from;
    zone->TakeHit(struck);
    return;
  }
  hit.object->SendMessageUpwards("Damage", damage);
}

}  // namespace fo
