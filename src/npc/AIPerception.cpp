// The sight and hearing test of a soldier, run once by every watch, patrol and attack step. It
// casts one ray (every hit along it) towards its target's aim point, never more.
#include "npc/AI.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/kit/PlayerMotor.h"

namespace fo {

void AI::CanSeeTarget() {
  const float now = Now();
  if (now < spawnTime + kSpawnBlindness) return;

  // A target that died or left the scene is dropped; the attack ends at its next step.
  const GameObject* targeted = target.gameObject();
  if ((TargetAIComponent && !TargetAIComponent->living()) ||
      (targeted != nullptr && !targeted->activeInHierarchy())) {
    TargetAIComponent = nullptr;
    target = {};
    targetVisible = false;
    heardTarget = false;
    return;
  }

  const PlayerMotor* motor = playerMotor.get();
  if (hostileToPlayer() && motor != nullptr && motor->capsule() != nullptr && playerTransform) {
    // Hearing the player ends the test: the sight part is not run, targetVisible keeps its value.
    if (ListenAndTrack(now)) return;
  }

  if (!IsPlayerBody() && !IsLeanPoint() && !HasLivingTargetNpc()) {
    targetVisible = false;
    return;
  }
  const Vec3 eye = Eye();
  targetPos = TargetAimPoint();
  const Vec3 to_target = targetPos - eye;
  targetDistance = glm::length(to_target);
  targetDirection = targetDistance > 0.0f ? to_target / targetDistance : transform().forward();
  if (targetDistance > attackRangeAmt) {
    targetVisible = false;
    sightBlocked = true;
    return;
  }
  if (PhysicsWorld* physics = services().physics) {
    physics->RaycastAll(eye, targetDirection, targetDistance, hits,
                        static_cast<LayerMask>(searchMask));
  } else {
    hits.clear();
  }
  sightBlocked = false;

  // A calm soldier does not see a player who does not sprint behind his back.
  const bool calm = !huntPlayer && timeout < now && now > attackedTime + kAlarm && !heardPlayer;
  const bool sprinting = motor != nullptr && motor->sprinting;
  if (calm && (IsPlayerBody() || IsLeanPoint()) && !sprinting &&
      glm::dot(targetDirection, transform().forward()) < kRearArc) {
    sightBlocked = true;
    playerIsBehind = true;
    targetVisible = false;
    return;
  }
  playerIsBehind = false;

  if (!SightBlockedByHits()) {
    targetVisible = true;
    pursueTarget = IsLeanPoint();
    return;
  }
  sightBlocked = true;
  targetVisible = false;
  if (TargetAIComponent && !huntPlayer && TargetAIComponent->attackTime > now &&
      glm::distance(Position(), target->position()) < listenRange) {
    heardTarget = true;
    timeout = now + kMemory;
  }
}

// Hearing the player's shots, a hunter's hold on the player, and the switch between his body and
// his lean point. True when the player's shots were heard.
bool AI::ListenAndTrack(float now) {
  const PlayerMotor& motor = *playerMotor;
  const float aim_height = PlayerAimHeight();
  const float d = glm::distance(Eye(), playerTransform->position() + upVec * aim_height);

  if (!heardPlayer && !huntPlayer && now > motor.dropTime + kDropDeafness && d < listenRange &&
      (IsPlayerBody() || IsLeanPoint() || !target)) {
    WeaponHandler* weapon = playerArsenal ? playerArsenal->CurrentWeapon() : nullptr;
    if (weapon != nullptr) {
      playerWeapon = weapon;
      if (now < weapon->fireStartTime + kShotAudibility && !weapon->silentShots) {
        if (IsLeanPoint()) {
          targetEyeHeight = 0.0f;
          pursueTarget = true;
        } else {
          target = playerTransform;
          targetEyeHeight = aim_height;
        }
        heardPlayer = true;
        timeout = now + kMemory;
        return true;
      }
    }
  }
  if (huntPlayer) {
    target = playerTransform;
    targetEyeHeight = aim_height;
  }
  if (d >= attackRangeAmt) return false;
  const float lean = std::abs(motor.leanAmount);
  if (d > kLeanDistance && lean > kLeanAmount && IsPlayerBody() && motor.leanPoint &&
      (now < attackedTime + kAlarm || heardPlayer)) {
    target = motor.leanPoint.get();
    targetEyeHeight = 0.0f;
  }
  if ((d < kLeanDistance || lean < kLeanAmount) && IsLeanPoint()) {
    target = playerTransform;
    targetEyeHeight = aim_height;
  }
  return false;
}

// The hits in the order the ray cast gave them: the first that is neither the target nor this
// soldier blocks; so does the player's body for a friend he has not attacked; the target ends
// the scan with the view clear.
bool AI::SightBlockedByHits() const {
  const GameObject* aimed = target.gameObject();
  const PlayerMotor* motor = playerMotor.get();
  const bool friendly = factionNum == 1 && !playerAttacked;
  for (const RayHit& hit : hits) {
    if (hit.object == nullptr) continue;
    const bool on_target = aimed != nullptr && hit.object->IsSelfOrDescendantOf(*aimed);
    const bool on_self = hit.object->IsSelfOrDescendantOf(gameObject());
    if (!on_target && !on_self) return true;
    if (friendly && motor != nullptr &&
        (hit.collider == motor->capsule() || hit.collider == motor->leanCollider.get())) {
      return true;
    }
    if (on_target) return false;
  }
  return false;
}

}  // namespace fo
