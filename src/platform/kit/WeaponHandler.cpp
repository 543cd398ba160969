/*
 * Fires, spreads and reloads a weapon from the player's input. Each frame completes a due reload,
 * then reads the reload press and the trigger, and fires the rounds that have come due. A round
 * passes from Fire, which checks and counts it, through StrayedAim for its direction to
 * ShootRound, which finds and hurts the target. The report filled on the way then goes to the
 * listeners. The reloading flag bars firing until the reload is finished or given up.
 */
#include "platform/kit/WeaponHandler.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/HitZone.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerMotor.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/math/Math.h"

namespace fo {
namespace {

// However long a frame, a held trigger fires no more than this many rounds in it.
constexpr int kMaxRoundsPerFrame = 8;
// Room for every hit along a round's path across the map, so that no round allocates.
constexpr std::size_t kHitsKept = 64;

}  // namespace

void WeaponHandler::Describe(Fields& fields) {
  fields("weaponNumber", weaponNumber);
  fields("carried", carried);
  fields("roundsInMagazine", roundsInMagazine);
  fields("magazineSize", magazineSize);
  fields("reserveAmmo", reserveAmmo);
  fields("maxReserveAmmo", maxReserveAmmo);
  fields("damage", damage);
  fields("roundsPerMinute", roundsPerMinute);
  fields("fireStartTime", fireStartTime);
  fields("silentShots", silentShots);
  fields("meleeSwingDelay", meleeSwingDelay);
  fields("meleeActive", meleeActive);
  fields("range", range);
  fields("spread", spread);
  fields("movingSpreadFactor", movingSpreadFactor);
  fields("aimedSpreadFactor", aimedSpreadFactor);
  fields("reloadTime", reloadTime);
  fields("readyTime", readyTime);
  fields("aimInFirstPerson", aimInFirstPerson);
  fields("impactForce", impactForce);
  fields("fireSound", fireSound);
  fields("reloadSound", reloadSound);
  fields("eye", eye);
  fields("shooter", shooter);
  fields("inputState", inputState);
  fields("reloading", reloading);
  fields("reloadEndTime", reloadEndTime);
  fields("fireReleaseTime", fireReleaseTime);
  fields("shotsFired", shotsFired);
}

// A given shooter is searched itself for vitals and motor; without one they are looked up above
// this node, and the owner of the vitals becomes the shooter. Both may stay null, and hits then do
// not count as the player's.
void WeaponHandler::OnCreate() {
  GameObject* body = shooter ? shooter.get() : nullptr;
  vitals_ = body != nullptr ? body->GetComponent<PlayerVitals>()
                            : gameObject().GetComponentInParent<PlayerVitals>();
  motor_ = body != nullptr ? body->GetComponent<PlayerMotor>()
                           : gameObject().GetComponentInParent<PlayerMotor>();
  if (!shooter && vitals_) shooter = &vitals_->gameObject();
  if (!inputState) inputState = gameObject().GetComponentInParent<InputState>();
  hits_.reserve(kHitsKept);
}

// Taken in hand: ready after readyTime, firing only on a new pull.
void WeaponHandler::OnEnable() {
  readyAt_ = engine().clock().time + readyTime;
  fireHeld_ = false;
}

// Put away: a reload under way is given up.
void WeaponHandler::OnDisable() {
  // No rounds are lost, since they move from the reserve only in FinishReload.
  reloading = false;
  fireHeld_ = false;
}

void WeaponHandler::OnUpdate() {
  const Clock& clock = engine().clock();
  if (clock.deltaTime <= 0.0f) return;
  const double now = clock.time;
  // Comes before the trigger is read, so a magazine filled in this frame can fire in it.
  if (reloading && now >= reloadEndTime) FinishReload();
  const InputState* input = inputState.get();
  if (input != nullptr && input->reloadPress) StartReload();
  const bool fire = input != nullptr && input->fireHold;
  if (!fire) {
    if (fireHeld_) fireReleaseTime = static_cast<float>(now);
    fireHeld_ = false;
    return;
  }
  // A new pull fires at once, but never sooner after the last round than the rate allows.
  if (!fireHeld_) nextShotTime_ = std::max(nextShotTime_, now);
  fireHeld_ = true;
  // 600 rounds a minute give 0.1 seconds between rounds; the floor of 1 prevents a division by
  // zero.
  const double interval = 60.0 / std::max(roundsPerMinute, 1.0f);
  // The due time advances by the interval and not from the present, so the rate holds at uneven
  // frame times: with 0.1 seconds between rounds and frames at 0, 0.25 and 0.5, they fire 1, 2 and
  // 3 rounds. The small margin absorbs rounding.
  for (int round = 0; round < kMaxRoundsPerFrame && nextShotTime_ <= now + 1e-9; ++round) {
    if (!Fire()) {
      // An empty or reloading gun banks no rounds to fire all at once later.
      nextShotTime_ = std::max(nextShotTime_, now);
      break;
    }
    nextShotTime_ += interval;
  }
  // Reached only while the trigger is held, as a released one has returned above.
  if (roundsInMagazine <= 0) StartReload();
}

Vec3 WeaponHandler::AimDirection() const {
  return eye ? eye->transform().forward() : transform().forward();
}

Vec3 WeaponHandler::EyePosition() const {
  return eye ? eye->transform().position() : transform().position();
}

// The factors multiply: a spread of 2 with a moving factor of 1.5 and an aimed one of 0.5 becomes
// 1.5.
float WeaponHandler::CurrentSpread() const {
  float degrees = spread;
  if (motor_ && motor_->moving) degrees *= movingSpreadFactor;
  if (vitals_ && vitals_->zoomed) degrees *= aimedSpreadFactor;
  return degrees;
}

bool WeaponHandler::Fire() {
  // The refusals come before any counting, so a failed shot costs no round and reaches no
  // listener.
  if (reloading || roundsInMagazine <= 0) return false;
  const double now = engine().clock().time;
  if (now + 1e-9 < readyAt_) return false;
  --roundsInMagazine;
  ++shotsFired;
  fireStartTime = static_cast<float>(now);
  ShotReport report;
  ShootRound(StrayedAim(CurrentSpread()), report);
  PlaySound(fireSound);
  for (std::size_t i = 0; i < shotListeners_.size(); ++i)
    shotListeners_[i](report);
  return true;
}

void WeaponHandler::ShootRound(const Vec3& direction, ShotReport& report) {
  report.origin = EyePosition();
  report.direction = direction;
  // Describes a miss at full range first; a hit below overwrites the end.
  report.end = report.origin + direction * range;
  const PhysicsWorld* physics = services().physics;
  if (physics == nullptr) return;
  physics->RaycastAll(report.origin, direction, range, hits_, hitMask);
  const GameObject* own_body = shooter.get();
  for (const RayHit& hit : hits_) {
    if (hit.object == nullptr) continue;
    // The shooter's own body and whatever hangs under it let the round through.
    if (own_body != nullptr && hit.object->IsSelfOrDescendantOf(*own_body)) continue;
    report.hit = true;
    report.point = report.end = hit.point;
    report.normal = hit.normal;
    report.object = hit.object;
    // A zone on the struck object itself gets the full account of the round; anything else gets
    // only the damage figure, as a message up its hierarchy.
    if (HitZone* zone = hit.object->GetComponent<HitZone>()) {
      DamageHit round;
      round.damage = damage;
      round.attacker = shooter.get();
      round.attackerPosition =
          own_body != nullptr ? own_body->transform().position() : report.origin;
      round.fromPlayer = vitals_ != nullptr;
      zone->TakeHit(round);
      report.hitZone = true;
    } else {
      hit.object->SendMessageUpwards("Damage", damage);
    }
    if (hit.body != nullptr && !hit.body->isKinematic) {
      hit.body->AddForceAtPosition(direction * impactForce, hit.point, ForceMode::kImpulse);
    }
    // The first object that is not the shooter's stops the round.
    return;
  }
}

// A direction within `spreadDegrees` of the aim, evenly over the disc the cone cuts.
Vec3 WeaponHandler::StrayedAim(float spreadDegrees) {
  const Vec3 aim = AimDirection();
  if (spreadDegrees <= 0.0f) return aim;
  RandomGenerator& random = engine().random();
  // The square root evens out the disc: its inner half radius holds a quarter of the area, and
  // values below 0.25 give offsets below half the spread.
  const float off = spreadDegrees * std::sqrt(random.Value());
  const float around = random.Range(0.0f, 360.0f);
  // The cross product with up shrinks to nothing when the aim is nearly vertical and could not be
  // normalised, so the right axis takes over.
  const Vec3 across = glm::normalize(glm::cross(aim, std::fabs(aim.y) < 0.99f ? kUp : kRight));
  // Tilts the aim away by the offset first, then spins the result around the aim.
  return glm::normalize(AngleAxis(around, aim) * (AngleAxis(off, across) * aim));
}

// Refuses while a reload is running, so pressing again does not push its end back.
bool WeaponHandler::StartReload() {
  if (reloading || roundsInMagazine >= magazineSize || reserveAmmo <= 0) return false;
  reloading = true;
  reloadEndTime = static_cast<float>(engine().clock().time) + reloadTime;
  PlaySound(reloadSound);
  return true;
}

void WeaponHandler::FinishReload() {
  reloading = false;
  // With 5 of 30 rounds loaded and 10 in reserve, the smaller of 25 and 10 moves over, leaving 15
  // and 0.
  const int taken = std::min(magazineSize - roundsInMagazine, reserveAmmo);
  roundsInMagazine += taken;
  reserveAmmo -= taken;
}

// A weapon without a clip or an audio source stays silent.
void WeaponHandler::PlaySound(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip) return;
  if (auto* source = gameObject().GetComponent<AudioSource>()) source->PlayOneShot(clip);
}

// Nothing here takes a listener off again, so what it captures must stay valid for as long as the
// weapon can fire.
void WeaponHandler::AddShotListener(std::function<void(const ShotReport&)> listener) {
  shotListeners_.push_back(std::move(listener));
}

}  // namespace fo
