// The brain of a soldier: it sets itself up when its object is shown, spawns onto the navigation
// mesh and then runs timed routines that stand watch or patrol (AIWatch.cpp), look and listen for
// targets (AIPerception.cpp) and attack them (AICombat.cpp); footsteps and the model's yaw run for
// its whole life. Its death belongs to the kit's CharacterHealth, which switches the brain off.
//
// Routines and who starts them (all stop together on SpawnNPC, on death and when hidden):
//   StandWatch    a sentry's loop; waits for AttackTarget whenever it finds something to attack
//   Patrol        a patroller's loop along its route; ends by starting StandWatch
//   AttackTarget  one attack, step by step every 0.3 s; a hunter's only behaviour
//   Shoot         one shot inside an attack, which waits for it
//   RotateTowards a turn of up to turnTimer seconds, beside the others; stopped by its name
//   PlayFootSteps, UpdateModelYaw
// The routines hand over to each other through the fields below only.
//
// Fields are in the order the level data and scripts know them (Describe). Times are seconds of
// game time, distances metres, angles degrees. A placement is named by its object (Placement.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "npc/Difficulty.h"
#include "npc/Placement.h"
#include "platform/audio/AudioClip.h"
#include "platform/kit/NpcBrain.h"
#include "platform/physics/Physics.h"

namespace fo {

class Animator;
class AudioSource;
class NavAgent;
class NpcDirectory;
class NpcWeapon;
class PlayerArsenal;
class PlayerMotor;
class WaypointSet;
class WeaponHandler;

using SoundClip = std::shared_ptr<const AudioClip>;

// A hit of the sight ray as scripts read it: the name of what it met.
std::string FieldText(const RayHit& hit);
bool ParseFieldText(RayHit& hit, std::string_view text);  // never: the ray's own

class AI : public NpcBrain {
 public:
  FO_COMPONENT(AI)

  // Animation states ("AnimState").
  static constexpr int kIdle = 0;
  static constexpr int kWalk = 1;
  static constexpr int kRun = 2;
  static constexpr int kAttack = 3;

  static constexpr std::string_view kNoNavMeshLine =
      "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or "
      "reposition NPC closer to navmesh.";
  // Layers 0, 10, 11, 13 and 20: the level's obstacles and the characters' hit colliders.
  static constexpr int kSearchMask = 1059841;
  static constexpr float kAcceleration = 60.0f;
  static constexpr float kStepPace = 0.3f;
  static constexpr float kSpawnBlindness = 1.0f;
  static constexpr float kShotAudibility = 2.0f;
  static constexpr float kDropDeafness = 2.5f;
  static constexpr float kMemory = 6.0f;
  static constexpr float kAlarm = 6.0f;
  static constexpr float kAlarmRangeFactor = 6.0f;
  static constexpr float kLeanDistance = 2.0f;
  static constexpr float kLeanAmount = 0.1f;
  static constexpr float kRearArc = -0.45f;
  static constexpr float kPlayerAimShare = 0.25f;  // of the player's capsule height
  static constexpr float kShotHold = 2.0f;
  static constexpr float kHunterRange = 2048.0f;
  static constexpr float kOrderGate = 0.5f;
  static constexpr float kJokeGap = 0.5f;
  static constexpr float kFollowWalkDelay = 2.0f;
  static constexpr float kYawSpeed = 180.0f;  // degrees per second
  // Room kept for the sight ray's hits: more than a ray across the map ever meets.
  static constexpr std::size_t kKeptHits = 32;

  bool spawned = false;
  Ref<GameObject> playerObj;
  Placement playerTransform;
  Ref<GameObject> NPCMgrObj;
  Ref<PlayerMotor> playerMotor;
  Ref<NpcWeapon> npcWeapon;
  Ref<PlayerArsenal> playerArsenal;
  Ref<WeaponHandler> playerWeapon;
  Ref<NpcDirectory> npcDirectory;
  Ref<AI> TargetAIComponent;
  Ref<NavAgent> agent;
  std::vector<Ref<Collider>> colliders;
  bool collisionState = false;
  Ref<Animator> AnimatorComponent;
  Placement objectWithAnims;
  float randomSpawnChance = 1.0f;
  float runSpeed = 6.0f;
  float walkSpeed = 1.0f;
  float speedAmt = 1.0f;
  float lastRunTime = 0.0f;
  float idleYaw = 0.0f;
  float movingYaw = 0.0f;
  float yawAmt = 0.0f;
  int factionNum = 1;
  bool ignoreFriendlyFire = false;
  bool playerAttacked = false;
  float attackedTime = -16.0f;
  Placement myTransform;
  Vec3 upVec = kUp;
  bool huntPlayer = false;
  bool patrolOnce = false;
  bool walkOnPatrol = true;
  Placement curWayPoint;
  Ref<WaypointSet> waypointSet;
  int firstWaypoint = 1;
  bool standWatch = false;
  bool followPlayer = false;
  bool followOnUse = false;
  bool orderedMove = false;
  bool animInit = false;
  bool animInitialized = false;
  float commandedTime = 0.0f;
  float talkedTime = 0.0f;
  bool countBackwards = false;
  float pickNextDestDist = 2.5f;
  Vec3 startPosition{0.0f};
  float spawnTime = 0.0f;
  float vocalVol = 0.7f;
  SoundClip stayFx1;
  SoundClip stayFx2;
  SoundClip followFx1;
  SoundClip followFx2;
  SoundClip moveToFx1;
  SoundClip moveToFx2;
  SoundClip jokeFx;
  SoundClip jokeFx2;
  int jokeActivate = 33;
  float jokePlaying = 0.0f;
  int jokeCount = 0;
  std::vector<SoundClip> tauntSnds;
  bool cancelAttackTaunt = false;
  float lastTauntTime = 0.0f;
  float tauntDelay = 2.0f;
  float tauntChance = 0.5f;
  float tauntVol = 0.7f;
  std::vector<SoundClip> alertSnds;
  float alertVol = 0.7f;
  bool alertTaunt = false;
  Ref<AudioSource> vocalFx;
  Ref<AudioSource> footstepsFx;
  std::vector<SoundClip> footSteps;
  float footStepVol = 0.5f;
  float walkStepTime = 1.0f;
  float runStepTime = 1.0f;
  float stepInterval = 0.0f;
  float shootRange = 15.0f;
  float attackRange = 30.0f;
  float listenRange = 30.0f;
  float shotDuration = 0.0f;
  float attackRangeAmt = 30.0f;
  float sneakRangeMod = 0.4f;
  float shootAngle = 3.0f;
  float delayShootTime = 0.35f;
  float eyeHeight = 0.4f;
  bool drawDebugGizmos = false;
  Placement target;
  bool targetVisible = false;
  Vec3 targetPos{0.0f};
  float attackTime = -16.0f;
  bool attackFinished = true;
  bool turning = false;
  bool cancelRotate = false;
  float targetDistance = 0.0f;
  Vec3 targetDirection{0.0f};
  std::vector<RayHit> hits;  // kept between tests: the sight ray allocates nothing once warm
  bool sightBlocked = false;
  bool playerIsBehind = false;
  float targetEyeHeight = 0.0f;
  bool pursueTarget = false;
  Vec3 lastVisibleTargetPosition{0.0f};
  float timeout = 0.0f;
  bool heardPlayer = false;
  bool heardTarget = false;
  bool damaged = false;
  int searchMask = 0;  // a layer mask; replaced by kSearchMask when enabled

  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnStart() override;

  // Movement and animation (AI.cpp).
  void SpawnNPC() override;
  void TravelToPoint(const Vec3& position);
  void SetSpeed(float speed);
  void InitializeAnim();
  void GoToPosition(const Vec3& position, bool runToPos) override;
  void ChangeFaction(int factionChange);

  // Perception (AIPerception.cpp).
  void CanSeeTarget();

  // Combat (AICombat.cpp).
  Routine AttackTarget();
  Routine Shoot();
  DifficultyScales DifficultyNow() const;
  Routine RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking);
  void SearchTarget();

  // Watch, patrol and orders (AIWatch.cpp).
  Routine StandWatch();
  Routine Patrol();
  Placement PickNextWaypoint(const Placement& currentWaypoint, int curWaypointNumber);
  void CommandNPC() override;

  Routine PlayFootSteps();
  Routine UpdateModelYaw();

  // The shapes of the perception overlay (AIGizmos.cpp), when drawDebugGizmos is set; the sight
  // line's ray cast fills `lineHits`.
  void DrawGizmos(std::vector<RayHit>& lineHits) const;

  // NpcBrain.
  int faction() const override { return factionNum; }
  float eyeOffset() const override { return eyeHeight; }
  bool hunter() const override { return huntPlayer; }
  bool hostileToPlayer() const override { return factionNum != 1 || playerAttacked; }
  PlayerPresence player() const override;
  bool hasHeardPlayer() const override { return heardPlayer; }
  float sneakFactor() const override { return sneakRangeMod; }
  bool sawPlayerBehind() const override { return playerIsBehind; }
  bool turnedAgainstAttacker() const override { return damaged; }
  bool ignoresFriendlyFire() const override { return ignoreFriendlyFire; }
  bool hasLiveTarget() const override;
  Vec3 lastSeenTargetAt() const override { return lastVisibleTargetPosition; }
  void TargetPlayer() override;
  void TargetNpc(NpcBrain& other) override;
  void RememberTargetAt(const Vec3& point) override { lastVisibleTargetPosition = point; }
  void RecordTurn(bool byPlayer) override;
  void RecordHit(float now) override { attackedTime = now; }
  void MarkSpawned() override { spawned = true; }
  void TurnTowards(const Vec3& position, float rotationSpeed, float turnTimer) override;
  bool takesMoveOrders() const override { return followPlayer || orderedMove; }
  void TakeMoveOrder(const Vec3& point) override;

 private:
  float Now() const;
  Vec3 Position() const;
  Vec3 Eye() const;  // position + upVec × eyeHeight
  void FindPlayer();
  void PrimeRoutines();
  void AddAudioSources();
  void SetAnimState(int state);
  bool IsPlayerBody() const { return target.Is(playerTransform); }
  bool IsLeanPoint() const;
  bool HasLivingTargetNpc() const;
  float PlayerAimHeight() const;  // the capsule height × 0.25, or 0 without a capsule
  Vec3 TargetAimPoint() const;

  // Perception's parts.
  bool ListenAndTrack(float now);
  bool SightBlockedByHits() const;

  // Watch and patrol's parts.
  bool LookOut();  // the common preamble; true when an attack should start
  void IgnorePlayerCollisions();
  bool FollowThePlayer(bool initializeAnim);
  void Halt();

  // Voice.
  void PlayVoice(const SoundClip& clip);
  void SayLine(const SoundClip& first, const SoundClip& second);
  bool JokePlaying() const;
  void Shout(const std::vector<SoundClip>& clips, float volume);
  void CountTowardsJoke(float now);
};

}  // namespace fo
