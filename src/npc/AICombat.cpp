// A soldier's attack: the attack routine's steps (shout, close in, stop within shooting range,
// turn, fire, give up after 6 s without sight), one shot, the turn and the pursuit.
#include "npc/AI.h"
#include "npc/Difficulty.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/config/SettingsFile.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/kit/PlayerMotor.h"
#include "platform/math/Math.h"
#include "platform/navigation/Navigation.h"

namespace fo {
namespace {

// Both the threshold and the length of the wait: an attack begun 0.4 s after loading goes on at
// about 1.4 s.
constexpr float kLevelStartHold = 1.0f;
// Multiplied by the frame time to give the share of the remaining turn: at 60 frames per second,
// 20 / 60 is a third each frame, so the turn slows as it closes in.
constexpr float kAttackTurnRate = 20.0f;
constexpr float kAttackTurnTime = 2.0f;
constexpr float kRecoveryRange = 0.75f;

}  // namespace

// Each pass checks the target, shouts, moves, looks and perhaps fires. The routine ends when the
// target is gone or dead, is beyond attackRangeAmt, or has been out of sight too long; a hunter is
// spared the last two and also a dead target.
Routine AI::AttackTarget() {
  for (;;) {
    if (engine().clock().timeSinceSceneLoad() < kLevelStartHold) co_await Wait(kLevelStartHold);

    if (!target || (TargetAIComponent && !TargetAIComponent->living() && !huntPlayer)) {
      damaged = false;
      heardPlayer = false;
      heardTarget = false;
      timeout = 0.0f;
      TargetAIComponent = nullptr;
      co_return;
    }

    const float now = Now();
    // The chance is drawn again on each step once the delay has passed, until a taunt succeeds.
    // Where alert clips exist, the alert must come first, so both never sound in one step.
    if (now > lastTauntTime + tauntDelay && engine().random().Value() < tauntChance &&
        (alertTaunt || alertSnds.empty()) && !tauntSnds.empty()) {
      Shout(tauntSnds, tauntVol);
      lastTauntTime = now;
    }
    if (!alertTaunt && !alertSnds.empty()) {
      Shout(alertSnds, alertVol);
      lastTauntTime = now;
      alertTaunt = true;
    }

    // Measured before this step's movement, between positions; it decides range and shooting.
    const float distance = glm::distance(Position(), target->position());
    if (huntPlayer) {
      InitializeAnim();
      // Set again on each step, so a hunter returns to the player whatever its target was.
      target = playerTransform;
      speedAmt = runSpeed;
      if (playerTransform) TravelToPoint(playerTransform->position());
    } else {
      if (heardPlayer && (IsPlayerBody() || IsLeanPoint())) {
        InitializeAnim();
        speedAmt = runSpeed;
        SearchTarget();
      }
      if (heardTarget) {
        InitializeAnim();
        speedAmt = runSpeed;
        SearchTarget();
      }
      if (distance > attackRangeAmt) {
        target = {};
        speedAmt = walkSpeed;
        co_return;
      }
    }

    const PlayerMotor* motor = playerMotor.get();
    // While a lean point exists and pursuit is on, it replaces the target's own aim point.
    if (pursueTarget && motor != nullptr && motor->leanPoint) {
      lastVisibleTargetPosition = motor->leanPoint->transform().position();
    } else if (target) {
      lastVisibleTargetPosition = TargetAimPoint();
    }

    CanSeeTarget();

    if (targetVisible) {
      // Each sighting moves the deadline: a target last seen at 10 s is given up at 16 s.
      timeout = now + kMemory;
      if (distance > shootRange) {
        if (!huntPlayer) SearchTarget();
      } else {
        // A turn under way is left alone, since it follows the target by itself; restarting it on
        // each step would renew its time limit.
        if (!turning) {
          StopRoutine("RotateTowards");
          Start(RotateTowards(lastVisibleTargetPosition, kAttackTurnRate, kAttackTurnTime, true),
                "RotateTowards");
        }
        speedAmt = 0.0f;
        SetSpeed(0.0f);
        if (agent) agent->setSpeed(0.0f);
      }
      InitializeAnim();
      speedAmt = runSpeed;
      Vec3 level = lastVisibleTargetPosition - Eye();
      // Height is dropped so that only the horizontal angle counts: a target straight ahead but
      // far above is still at 0 degrees.
      level.y = 0.0f;
      const float angle = AngleBetween(transform().forward(), level);
      if (distance < shootRange && angle < shootAngle) {
        if (attackFinished) {
          // Waiting here holds the whole attack through the shot and its recovery, so no step
          // moves the soldier meanwhile.
          co_await Start(Shoot(), "Shoot");
        } else {
          speedAmt = 0.0f;
          SetSpeed(0.0f);
          if (agent) agent->Stop();
        }
      }
    } else if (!huntPlayer && attackFinished) {
      // Clearing alertTaunt lets the next attack open with an alert shout again.
      if (timeout <= now) {
        heardPlayer = false;
        heardTarget = false;
        alertTaunt = false;
        speedAmt = 0.0f;
        SetSpeed(0.0f);
        if (agent) agent->Stop();
        target = {};
        co_return;
      }
      InitializeAnim();
      speedAmt = runSpeed;
      SetSpeed(runSpeed);
      SearchTarget();
    }

    co_await Wait(animInit ? 0.0f : kStepPace);
  }
}

// The pursuit goes to where the target is now, not to where it was last seen.
void AI::SearchTarget() {
  // A shot in progress keeps the soldier where it is.
  if (!attackFinished) return;
  if (IsPlayerBody() || IsLeanPoint() || HasLivingTargetNpc()) {
    // A hunter's travel is ordered by AttackTarget itself.
    if (huntPlayer) return;
    speedAmt = runSpeed;
    TravelToPoint(target->position());
    return;
  }
  // Nothing left to pursue: a zero deadline makes the next step without sight give up.
  damaged = false;
  timeout = 0.0f;
}

// The difficulty of the moment for an enemy of the player; a friend is as designed.
DifficultyScales AI::DifficultyNow() const {
  SettingsFile* settings = services().settings;
  // Read for each shot, so a changed setting counts from the next one.
  if (factionNum == 1 || settings == nullptr) return {};
  return ScalesFor(GameSettings(*settings).GameDifficulty());
}

Routine AI::Shoot() {
  speedAmt = 0.0f;
  // Stays false until the recovery is over, which holds back both pursuit and a second shot.
  attackFinished = false;
  SetSpeed(0.0f);
  if (agent) agent->Stop();
  SetAnimState(kAttack);
  if (AnimatorComponent) AnimatorComponent->SetTrigger("Attack");
  const DifficultyScales difficulty = DifficultyNow();
  if (npcWeapon) {
    npcWeapon->playerDamageScale = difficulty.damage;
    npcWeapon->spreadScale = difficulty.spread;
  }
  // Difficulty stretches only this wait before firing, not the recovery: 0.35 s at a reaction of 2
  // becomes 0.7 s.
  co_await Wait(delayShootTime * difficulty.reaction);

  if (npcWeapon) npcWeapon->Fire();
  if (cancelAttackTaunt && vocalFx) vocalFx->Stop();
  attackTime = Now() + kShotHold;
  // With the default fields this lasts between 0.35 and 1.1 s, so soldiers do not fire in step.
  co_await Wait(delayShootTime +
                engine().random().Range(shotDuration, shotDuration + kRecoveryRange));

  attackFinished = true;
  SetAnimState(kIdle);
}

// The position is taken by value because the routine outlives the call that starts it.
Routine AI::RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
  const float started = Now();
  SetSpeed(0.0f);
  if (agent) agent->Stop();
  for (;;) {
    if (Now() - started >= turnTimer || cancelRotate) break;
    turning = true;
    Vec3 goal = position;
    const PlayerMotor* motor = playerMotor.get();
    if (pursueTarget && motor != nullptr && motor->leanPoint) {
      // Kept in position as well, so that a turn whose lean point disappears can go on towards the
      // last one.
      position = motor->leanPoint->transform().position();
      goal = lastVisibleTargetPosition;
    } else if (target && attacking && (IsPlayerBody() || HasLivingTargetNpc())) {
      // An attacking turn follows the moving target; other turns keep to the given point.
      goal = TargetAimPoint();
      lastVisibleTargetPosition = goal;
    } else {
      lastVisibleTargetPosition = goal;
    }
    const Vec3 here = Position();
    const float dx = goal.x - here.x;
    const float dz = goal.z - here.z;
    if (dx == 0.0f || dz == 0.0f) break;
    const Quat turned = Slerp(transform().rotation(), LookRotation(Vec3(dx, 0.0f, dz)),
                              rotationSpeed * engine().clock().deltaTime);
    {
      // Through a batch, so that the hit zones follow the turn now, while the soldier is in the
      // cache, instead of at the next ray anyone casts.
      PlacementBatch turn(transform());
      // Only the yaw is kept, so the soldier stays upright.
      turn.SetRotation(Euler(0.0f, EulerAngles(turned).y, 0.0f));
    }
    co_await NextFrame();
  }
  // The cancel request is used up here, or it would end the next turn at once.
  cancelRotate = false;
  turning = false;
}

// One voice from the list, louder or softer as the shout asks, at a slightly varied pitch.
void AI::Shout(const std::vector<SoundClip>& clips, float volume) {
  if (!vocalFx || clips.empty()) return;
  vocalFx->volume = volume;
  // The upper end must be excluded for the index to hold: three clips give 0 to 2.
  const int pick = engine().random().Range(0, static_cast<int>(clips.size()));
  PlayVoice(clips[static_cast<std::size_t>(pick)]);
}

}  // namespace fo
