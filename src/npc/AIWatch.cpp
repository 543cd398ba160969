// A soldier with nothing to attack: standing watch at its post or patrolling its route back and
// forth, going where it was ordered, following the player; and a friend's answers to the
// player's use (follow and stay orders, and a joke when pestered).
#include "npc/AI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/kit/PlayerMotor.h"
#include "platform/navigation/Navigation.h"

namespace fo {
namespace {

constexpr float kOrderTurnRate = 10.0f;
constexpr float kOrderTurnTime = 2.0f;
constexpr float kVoicePitchLow = 0.94f;

int IndexOf(const WaypointSet& route, const Placement& waypoint) {
  const GameObject* wanted = waypoint.gameObject();
  for (std::size_t i = 0; wanted != nullptr && i < route.waypoints.size(); ++i) {
    if (route.waypoints[i].get() == wanted) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

Routine AI::StandWatch() {
  for (;;) {
    if (huntPlayer) {
      SpawnNPC();  // stops this routine with the others
      co_return;
    }
    if (LookOut()) co_await Start(AttackTarget(), "AttackTarget");

    if (attackTime < Now()) {
      if (!followPlayer || orderedMove) {
        if (glm::distance(Position(), startPosition) > pickNextDestDist) {
          speedAmt = orderedMove ? runSpeed : walkSpeed;
          InitializeAnim();
          TravelToPoint(startPosition);
        } else {
          Halt();
        }
      } else if (!FollowThePlayer(true)) {
        Halt();
      }
    }
    co_await Wait(animInit ? 0.0f : kStepPace);
  }
}

Routine AI::Patrol() {
  for (;;) {
    if (huntPlayer) {
      SpawnNPC();
      co_return;
    }
    const Transform* way = curWayPoint.get();
    if (way == nullptr || !waypointSet) {
      Start(StandWatch(), "StandWatch");
      co_return;
    }
    // Taken now for the whole step: the step that reaches a waypoint still heads for it.
    const Vec3 wp = way->position();
    const float d = glm::distance(wp, Position());
    const int n = IndexOf(*waypointSet, curWayPoint);
    const int last = static_cast<int>(waypointSet->count()) - 1;
    const bool arrived = d < pickNextDestDist;
    if (arrived && ((patrolOnce && n == last) || waypointSet->count() == 1)) {
      speedAmt = 0.0f;
      startPosition = wp;
      Start(StandWatch(), "StandWatch");
      co_return;
    }
    if (arrived) {
      curWayPoint = PickNextWaypoint(curWayPoint, n);
      if (spawned) walkOnPatrol = true;
    }

    if (LookOut()) {
      co_await Start(AttackTarget(), "AttackTarget");
      co_await Wait(kStepPace);
      continue;
    }
    if (attackTime >= Now()) {
      co_await Wait(kStepPace);
      continue;
    }
    if (followPlayer && !orderedMove) {
      if (!FollowThePlayer(false)) Halt();
    } else if (orderedMove && !followPlayer) {
      if (glm::distance(Position(), startPosition) > pickNextDestDist) {
        speedAmt = runSpeed;
        TravelToPoint(startPosition);
      } else {
        Halt();
        Start(StandWatch(), "StandWatch");
        co_return;
      }
    } else {
      speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
      TravelToPoint(wp);
    }
    co_await Wait(kStepPace);
  }
}

Placement AI::PickNextWaypoint(const Placement& /*currentWaypoint*/, int curWaypointNumber) {
  const int n = curWaypointNumber;
  const int count = waypointSet ? static_cast<int>(waypointSet->count()) : 0;
  auto at = [&](int index) -> Placement {
    return index >= 0 && index < count
               ? waypointSet->waypoints[static_cast<std::size_t>(index)].get()
               : nullptr;
  };
  if (!countBackwards) {
    if (n >= count - 1) {
      countBackwards = true;
      return at(n - 1);
    }
    return at(n + 1);
  }
  if (n <= 0) {
    countBackwards = false;
    return at(1);
  }
  return at(n - 1);
}

// ---- the common preamble of a watch or patrol step ----

bool AI::LookOut() {
  attackRangeAmt = Now() < attackedTime + kAlarm ? attackRange * kAlarmRangeFactor : attackRange;
  IgnorePlayerCollisions();
  CanSeeTarget();
  if ((target && targetVisible) || heardPlayer || heardTarget) return true;
  if (npcDirectory) npcDirectory->FindClosestTarget(*this, Position(), attackRangeAmt, factionNum);
  return false;
}

// Once per soldier: the player and the soldiers pass through each other from then on.
void AI::IgnorePlayerCollisions() {
  if (collisionState || !playerObj || !playerObj->activeInHierarchy()) return;
  const PlayerMotor* motor = playerMotor.get();
  const CharacterController* capsule = motor != nullptr ? motor->capsule() : nullptr;
  PhysicsWorld* physics = services().physics;
  if (capsule == nullptr || physics == nullptr) return;
  for (const Ref<Collider>& collider : colliders) {
    if (collider) physics->IgnoreCollision(*collider, *capsule);
  }
  collisionState = true;
}

// A follower runs when the player is far, and walks again only once it has been near enough
// for a while. False when it is close enough to stand.
bool AI::FollowThePlayer(bool initializeAnim) {
  const Transform* body = playerTransform.get();
  if (body == nullptr) return false;
  const float away = glm::distance(Position(), body->position());
  if (away <= pickNextDestDist) return false;
  const float now = Now();
  if (away > 2.0f * pickNextDestDist) {
    speedAmt = runSpeed;
    lastRunTime = now;
  } else if (now > lastRunTime + kFollowWalkDelay) {
    speedAmt = walkSpeed;
  }
  if (initializeAnim) InitializeAnim();
  TravelToPoint(body->position());
  return true;
}

void AI::Halt() {
  speedAmt = 0.0f;
  if (agent) agent->Stop();
  SetSpeed(0.0f);
  if (attackFinished && attackTime < Now()) SetAnimState(kIdle);
}

// ---- orders ----

void AI::CommandNPC() {
  if (factionNum != 1 || !followOnUse) return;
  const float now = Now();
  if (now > commandedTime + kOrderGate) {
    cancelRotate = false;
    orderedMove = false;
    commandedTime = now;
    if (attackFinished && !turning && playerTransform) {
      StopRoutine("RotateTowards");
      Start(RotateTowards(playerTransform->position(), kOrderTurnRate, kOrderTurnTime, false),
            "RotateTowards");
    }
    if (followPlayer) {
      SayLine(stayFx1, stayFx2);
      startPosition = Position();
      followPlayer = false;
    } else {
      SayLine(followFx1, followFx2);
      followPlayer = true;
    }
  }
  CountTowardsJoke(now);
}

// Uses less than half a second apart count towards the joke; a longer pause starts again.
void AI::CountTowardsJoke(float now) {
  if (!jokeFx) return;
  if (jokeCount == 0) talkedTime = now;
  if (now >= talkedTime + kJokeGap) {
    jokeCount = 0;
    return;
  }
  talkedTime = now;
  ++jokeCount;
  if (jokeCount <= jokeActivate) return;
  const bool first = !jokeFx2 || engine().random().Value() > 0.5f;
  PlayVoice(first ? jokeFx : jokeFx2);
  jokePlaying = now;
  jokeCount = 0;
}

// ---- voice ----

void AI::PlayVoice(const SoundClip& clip) {
  if (!clip || !vocalFx) return;
  vocalFx->pitch = engine().random().Range(kVoicePitchLow, 1.0f);
  vocalFx->spatialBlend = 1.0f;
  vocalFx->PlayOneShot(clip);
}

bool AI::JokePlaying() const {
  return jokeFx && jokePlaying + jokeFx->length >= Now();
}

// A stay or follow line: one of the pair (a missing one says nothing), never over a joke.
void AI::SayLine(const SoundClip& first, const SoundClip& second) {
  if ((!first && !second) || JokePlaying()) return;
  PlayVoice(engine().random().Value() > 0.5f ? first : second);
}

}  // namespace fo
