/*
 * Sets a soldier up, spawns it and supplies the movement, animation and targeting helpers its
 * behaviour routines build on. Enabling gathers the components and the player's references first,
 * because spawning reads them; spawning then starts a hunt, a patrol or a watch. Movement passes
 * through `TravelToPoint` to `SetSpeed`, whose `stepInterval` in turn drives the footsteps and the
 * model's yaw. Targeting calls keep `target`, `TargetAIComponent` and `targetEyeHeight` in step,
 * as the aim point and the live-target test combine them.
 */
#include "npc/AI.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/kit/PlayerMotor.h"
#include "platform/math/Math.h"
#include "platform/navigation/Navigation.h"
#include "player_view/CameraControl.h"

namespace fo {
namespace {

// Applies to footsteps as well as the voice, since both sources go through `Configure`.
constexpr float kVoiceMaxDistance = 10.0f;

// Makes a source fully positional, fading in a straight line out to the maximum distance, with no
// Doppler shift, effects or reverb.
void Configure(AudioSource& source, float volume) {
  source.spatialBlend = 1.0f;
  source.volume = volume;
  source.pitch = 1.0f;
  source.dopplerLevel = 0.0f;
  source.bypassEffects = true;
  source.bypassListenerEffects = true;
  source.bypassReverbZones = true;
  source.maxDistance = kVoiceMaxDistance;
  source.rolloffMode = RolloffMode::kLinear;
  source.playOnCreate = false;
}

// The main camera's rig. Every soldier shown asks for it, so the first of a scene to look keeps
// what it found (or that there is none) for the others: one walk of the tree, not one a soldier.
CameraControl* MainRig(const Scene& scene) {
  static std::uint64_t looked_in = 0;  // the serial of the scene last looked in
  static Ref<CameraControl> found;
  // A matching serial answers from the cache, even when the earlier search found nothing.
  if (looked_in == scene.serial()) return found.get();
  found = nullptr;
  // Hidden objects are searched too, and the walk ends at the first root that holds a rig.
  for (std::size_t i = 0; i < scene.rootCount() && !found; ++i)
    found = scene.root(i)->GetComponentInChildren<CameraControl>(true);
  looked_in = scene.serial();
  return found.get();
}

}  // namespace

std::string FieldText(const Placement& placement) {
  const GameObject* placed = placement.gameObject();
  return placed != nullptr ? placed->name() : "none";
}

// Only "none" can be read back, and it clears the placement. An object's name is refused and
// leaves the placement unchanged.
bool ParseFieldText(Placement& placement, std::string_view text) {
  if (text != "none") return false;
  placement = {};
  return true;
}

std::string FieldText(const RayHit& hit) {
  return hit.object != nullptr ? hit.object->name() : "none";
}

bool ParseFieldText(RayHit& /*hit*/, std::string_view /*text*/) {
  return false;
}

// The quoted names are how data and scripts reach the fields, so renaming a member must not change
// its string.
void AI::Describe(Fields& fields) {
  fields("spawned", spawned);
  fields("playerObj", playerObj);
  fields("playerTransform", playerTransform);
  fields("NPCMgrObj", NPCMgrObj);
  fields("playerMotor", playerMotor);
  fields("npcWeapon", npcWeapon);
  fields("playerArsenal", playerArsenal);
  fields("playerWeapon", playerWeapon);
  fields("npcDirectory", npcDirectory);
  fields("TargetAIComponent", TargetAIComponent);
  fields("agent", agent);
  fields("colliders", colliders);
  fields("collisionState", collisionState);
  fields("AnimatorComponent", AnimatorComponent);
  fields("objectWithAnims", objectWithAnims);
  fields("randomSpawnChance", randomSpawnChance);
  fields("runSpeed", runSpeed);
  fields("walkSpeed", walkSpeed);
  fields("speedAmt", speedAmt);
  fields("lastRunTime", lastRunTime);
  fields("idleYaw", idleYaw);
  fields("movingYaw", movingYaw);
  fields("yawAmt", yawAmt);
  fields("factionNum", factionNum);
  fields("ignoreFriendlyFire", ignoreFriendlyFire);
  fields("playerAttacked", playerAttacked);
  fields("attackedTime", attackedTime);
  fields("myTransform", myTransform);
  fields("upVec", upVec);
  fields("huntPlayer", huntPlayer);
  fields("patrolOnce", patrolOnce);
  fields("walkOnPatrol", walkOnPatrol);
  fields("curWayPoint", curWayPoint);
  fields("waypointSet", waypointSet);
  fields("firstWaypoint", firstWaypoint);
  fields("standWatch", standWatch);
  fields("followPlayer", followPlayer);
  fields("followOnUse", followOnUse);
  fields("orderedMove", orderedMove);
  fields("animInit", animInit);
  fields("animInitialized", animInitialized);
  fields("commandedTime", commandedTime);
  fields("talkedTime", talkedTime);
  fields("countBackwards", countBackwards);
  fields("pickNextDestDist", pickNextDestDist);
  fields("startPosition", startPosition);
  fields("spawnTime", spawnTime);
  fields("vocalVol", vocalVol);
  fields("stayFx1", stayFx1);
  fields("stayFx2", stayFx2);
  fields("followFx1", followFx1);
  fields("followFx2", followFx2);
  fields("moveToFx1", moveToFx1);
  fields("moveToFx2", moveToFx2);
  fields("jokeFx", jokeFx);
  fields("jokeFx2", jokeFx2);
  fields("jokeActivate", jokeActivate);
  fields("jokePlaying", jokePlaying);
  fields("jokeCount", jokeCount);
  fields("tauntSnds", tauntSnds);
  fields("cancelAttackTaunt", cancelAttackTaunt);
  fields("lastTauntTime", lastTauntTime);
  fields("tauntDelay", tauntDelay);
  fields("tauntChance", tauntChance);
  fields("tauntVol", tauntVol);
  fields("alertSnds", alertSnds);
  fields("alertVol", alertVol);
  fields("alertTaunt", alertTaunt);
  fields("vocalFx", vocalFx);
  fields("footstepsFx", footstepsFx);
  fields("footSteps", footSteps);
  fields("footStepVol", footStepVol);
  fields("walkStepTime", walkStepTime);
  fields("runStepTime", runStepTime);
  fields("stepInterval", stepInterval);
  fields("shootRange", shootRange);
  fields("attackRange", attackRange);
  fields("listenRange", listenRange);
  fields("shotDuration", shotDuration);
  fields("attackRangeAmt", attackRangeAmt);
  fields("sneakRangeMod", sneakRangeMod);
  fields("shootAngle", shootAngle);
  fields("delayShootTime", delayShootTime);
  fields("eyeHeight", eyeHeight);
  fields("drawDebugGizmos", drawDebugGizmos);
  fields("target", target);
  fields("targetVisible", targetVisible);
  fields("targetPos", targetPos);
  fields("attackTime", attackTime);
  fields("attackFinished", attackFinished);
  fields("turning", turning);
  fields("cancelRotate", cancelRotate);
  fields("targetDistance", targetDistance);
  fields("targetDirection", targetDirection);
  fields("hits", hits);
  fields("sightBlocked", sightBlocked);
  fields("playerIsBehind", playerIsBehind);
  fields("targetEyeHeight", targetEyeHeight);
  fields("pursueTarget", pursueTarget);
  fields("lastVisibleTargetPosition", lastVisibleTargetPosition);
  fields("timeout", timeout);
  fields("heardPlayer", heardPlayer);
  fields("heardTarget", heardTarget);
  fields("damaged", damaged);
  fields("searchMask", searchMask);
}

// ---- set-up ----

void AI::OnEnable() {
  myTransform = gameObject();
  upVec = kUp;
  startPosition = Position();
  timeout = 0.0f;
  // Sixteen seconds before time zero, so even at the very start of the game the last hit lies well
  // in the past.
  attackedTime = -16.0f;
  // Puts the last joke two clip lengths before time zero: a 3 s clip gives -6.
  if (jokeFx) jokePlaying = -2.0f * jokeFx->length;
  collisionState = false;
  AddAudioSources();
  searchMask = kSearchMask;
  // Without a separate model the soldier itself is animated, and `SpawnNPC` then leaves out the
  // yaw routine.
  if (!objectWithAnims) objectWithAnims = gameObject();
  AnimatorComponent = objectWithAnims.gameObject()->GetComponent<Animator>();
  // Must come before `SpawnNPC`, where a hunter takes `playerTransform` as its target.
  FindPlayer();
  // The children are not shown yet while their parent enables: look among hidden ones too.
  npcWeapon = gameObject().GetComponentInChildren<NpcWeapon>(true);
  agent = gameObject().GetComponent<NavAgent>();
  if (agent) {
    agent->setSpeed(runSpeed);
    agent->acceleration = kAcceleration;
  }
  // Enabling can happen more than once; without clearing, each collider would be listed again.
  colliders.clear();
  for (Collider* collider : gameObject().GetComponentsInChildren<Collider>(true))
    colliders.emplace_back(collider);
  hits.reserve(kKeptHits);
  // Copied before `SpawnNPC`, which sets a hunter's `attackRange` to `kHunterRange`.
  attackRangeAmt = attackRange;
  SetAnimState(kIdle);
  // `SpawnNPC` does not set this flag, so an unmarked soldier spawns afresh at each enabling,
  // while one marked through `MarkSpawned` is left alone here.
  if (!spawned) SpawnNPC();
  PrimeRoutines();
}

// Room for every routine this soldier may run at once: a fight that spreads to more soldiers
// than ever before then takes their frames from the pool, not from the heap.
void AI::PrimeRoutines() {
  // A routine added to the soldier needs a line here too, or its first frames fall outside the
  // reserved room. The arguments given to `RotateTowards` are mere fillers.
  RoutineScheduler& routines = scene().routines();
  routines.Prime(StandWatch());
  routines.Prime(Patrol());
  routines.Prime(AttackTarget());
  routines.Prime(Shoot());
  routines.Prime(RotateTowards(Vec3(0.0f), 0.0f, 0.0f, false));
  routines.Prime(PlayFootSteps());
  routines.Prime(UpdateModelYaw());
}

void AI::OnStart() {
  npcDirectory = NpcDirectory::Find(scene());
  NPCMgrObj = npcDirectory ? &npcDirectory->gameObject() : nullptr;
  if (npcDirectory) npcDirectory->Add(*this);
  // Reads the rig's references again, picking up any that changed since enabling; the rig itself
  // comes from the cache in `MainRig`.
  FindPlayer();
  // A chance of 0.3 keeps the soldier on draws up to 0.3 and removes it on higher ones. The
  // default of 1 keeps it.
  if (engine().random().Value() > randomSpawnChance) scene().Remove(gameObject());
}

// Rewrites each reference on every call, so a missing rig, player or weapon holder leaves null
// behind instead of an old value.
void AI::FindPlayer() {
  CameraControl* rig = MainRig(scene());
  playerObj = rig != nullptr ? rig->playerObj.get() : nullptr;
  playerTransform = playerObj.get();
  playerMotor = playerObj ? playerObj->GetComponent<PlayerMotor>() : nullptr;
  GameObject* holder = rig != nullptr ? rig->weaponObj.get() : nullptr;
  playerArsenal = holder != nullptr ? holder->GetComponentInChildren<PlayerArsenal>(true) : nullptr;
}

// Added once and set up again on every enabling.
void AI::AddAudioSources() {
  if (!footstepsFx) footstepsFx = gameObject().AddComponent<AudioSource>();
  if (!vocalFx) vocalFx = gameObject().AddComponent<AudioSource>();
  Configure(*footstepsFx, footStepVol);
  Configure(*vocalFx, vocalVol);
}

// ---- movement ----

void AI::SpawnNPC() {
  // Spawning may be repeated, and a loop left from the last time would run beside its new copy.
  StopAllRoutines();
  // Stopping a shot or a turn half-way would leave its hand-over flags set for good.
  attackFinished = true;
  turning = false;
  cancelRotate = false;
  // Off the mesh no routine is started at all, not even the footsteps.
  if (!agent || !agent->isOnNavMesh()) {
    engine().log().Write(kNoNavMeshLine);
    return;
  }
  spawnTime = Now();
  Start(PlayFootSteps(), "PlayFootSteps");
  // The yaw routine overwrites the local rotation every frame. On the soldier's own object that
  // would wipe out the heading it walks and aims with.
  if (objectWithAnims.gameObject() != &gameObject()) Start(UpdateModelYaw(), "UpdateModelYaw");

  // A hunter joins faction 2, which makes it hostile to the player, and has its target from the
  // start instead of having to perceive one.
  if (huntPlayer) {
    factionNum = 2;
    target = playerTransform;
    // Set before `TargetAimPoint` is called, which adds this height to the target's position.
    targetEyeHeight = PlayerAimHeight();
    attackRange = kHunterRange;
    if (target) lastVisibleTargetPosition = TargetAimPoint();
    Start(AttackTarget(), "AttackTarget");
    // `TravelToPoint` hands `speedAmt` to the agent, so it is set first.
    speedAmt = runSpeed;
    if (playerTransform) TravelToPoint(playerTransform->position());
    return;
  }
  // Waypoints are numbered from 1, so number 1 is element 0; the test for at least 1 keeps the
  // unsigned cast from wrapping. Any missing piece of the route gives null, and the soldier stands
  // watch instead.
  const Transform* first = !standWatch && waypointSet && firstWaypoint >= 1
                               ? waypointSet->waypoint(static_cast<std::size_t>(firstWaypoint - 1))
                               : nullptr;
  if (first != nullptr) {
    curWayPoint = first->gameObject();
    speedAmt = runSpeed;
    // The first waypoint replaces the place where the soldier was enabled as its start position.
    startPosition = first->position();
    TravelToPoint(startPosition);
    Start(Patrol(), "Patrol");
    return;
  }
  TravelToPoint(startPosition);
  Start(StandWatch(), "StandWatch");
}

void AI::TravelToPoint(const Vec3& position) {
  // Travel requests are dropped, not queued, while an attack step is unfinished; a caller that
  // still wants to move must ask again.
  if (!attackFinished || !agent) return;
  agent->SetDestination(position);
  agent->Resume();
  agent->setSpeed(speedAmt);
  // Comes after the destination is set, because `SetSpeed` asks the agent whether it has a path.
  SetSpeed(speedAmt);
}

// Chooses animation and step rhythm together. With a walk speed of 1, a speed of 6 runs and a
// speed of exactly 1 walks; without a path, any speed counts as standing.
void AI::SetSpeed(float speed) {
  const bool moving = agent && agent->hasPath();
  if (speed > walkSpeed && moving) {
    SetAnimState(kRun);
    stepInterval = runStepTime;
  } else if (speed > 0.0f && moving) {
    SetAnimState(kWalk);
    stepInterval = walkStepTime;
  } else {
    // An attack animation still showing is left to end by itself.
    if (attackFinished && attackTime < Now()) SetAnimState(kIdle);
    // A negative interval marks standing: footsteps fall silent and the yaw turns back to
    // `idleYaw`.
    stepInterval = -1.0f;
  }
}

// Makes `animInit` a single pulse: the first call raises it, the second lowers it, and later calls
// keep it low because `animInitialized` stays set.
void AI::InitializeAnim() {
  if (animInit || animInitialized) {
    animInit = false;
  } else {
    animInit = true;
    animInitialized = true;
  }
}

// Starts no travel itself; it only leaves the new position and flags for the running routines to
// act on.
void AI::GoToPosition(const Vec3& position, bool runToPos) {
  cancelRotate = true;
  orderedMove = runToPos;
  startPosition = position;
}

void AI::ChangeFaction(int factionChange) {
  factionNum = factionChange;
  // A target picked under the old faction may now be a friend. `TargetAIComponent` can stay, since
  // `HasLivingTargetNpc` also requires `target`.
  target = {};
}

Routine AI::PlayFootSteps() {
  for (;;) {
    // The empty list is ruled out before the random pick, which needs at least one clip to index.
    if (!footSteps.empty() && stepInterval > 0.0f && footstepsFx) {
      footstepsFx->pitch = 1.0f;
      footstepsFx->volume = footStepVol;
      const int pick = engine().random().Range(0, static_cast<int>(footSteps.size()));
      footstepsFx->PlayOneShot(footSteps[static_cast<std::size_t>(pick)]);
    }
    // The interval is read anew each round, so a change from walking to running is heard once the
    // current wait ends.
    co_await Wait(stepInterval);  // -1 while standing: the next frame
  }
}

Routine AI::UpdateModelYaw() {
  for (;;) {
    const float goal = stepInterval > 0.0f ? movingYaw : idleYaw;
    // Limits the turn by elapsed time, not by frames: at 0.02 s a frame it moves at most 3.6
    // degrees, so 90 degrees take half a second.
    yawAmt = MoveTowards(yawAmt, goal, kYawSpeed * engine().clock().deltaTime);
    if (Transform* model = objectWithAnims.get())
      model->setLocalRotation(Euler(0.0f, yawAmt, 0.0f));
    co_await NextFrame();
  }
}

// ---- helpers ----

float AI::Now() const {
  return static_cast<float>(engine().clock().time);
}

Vec3 AI::Position() const {
  return transform().position();
}

Vec3 AI::Eye() const {
  return Position() + upVec * eyeHeight;
}

void AI::SetAnimState(int state) {
  if (AnimatorComponent) AnimatorComponent->SetInteger("AnimState", state);
}

bool AI::IsLeanPoint() const {
  const PlayerMotor* motor = playerMotor.get();
  const GameObject* aimed = target.gameObject();
  // The null test keeps an empty target from matching an unset lean point.
  return motor != nullptr && aimed != nullptr && aimed == motor->leanPoint.get();
}

bool AI::HasLivingTargetNpc() const {
  return TargetAIComponent && TargetAIComponent->living() && target;
}

// The player's body and lean point count without any health test here; only another soldier must
// be living.
bool AI::hasLiveTarget() const {
  return IsPlayerBody() || IsLeanPoint() || HasLivingTargetNpc();
}

float AI::PlayerAimHeight() const {
  // A 2 m capsule gives an aim height of 0.5 m, and a lower capsule brings the aim down with it.
  const PlayerMotor* motor = playerMotor.get();
  return motor != nullptr && motor->capsule() != nullptr ? motor->capsuleHeight() * kPlayerAimShare
                                                         : 0.0f;
}

Vec3 AI::TargetAimPoint() const {
  // Offsets along the target's own up axis, so the aim point follows a tilted target. With no
  // target it falls back to the last remembered point.
  const Transform* aimed = target.get();
  return aimed != nullptr ? aimed->position() + aimed->up() * targetEyeHeight
                          : lastVisibleTargetPosition;
}

// A fresh snapshot on each call. Without a player body the default presence is returned, and a
// missing motor or arsenal leaves its own part at the defaults.
PlayerPresence AI::player() const {
  PlayerPresence presence;
  const Transform* body = playerTransform.get();
  if (body == nullptr) return presence;
  presence.body = &body->gameObject();
  presence.position = body->position();
  if (const PlayerMotor* motor = playerMotor.get()) {
    presence.capsuleHeight = motor->capsule() != nullptr ? motor->capsuleHeight() : 0.0f;
    presence.crouched = motor->crouched;
    presence.prone = motor->prone;
  }
  if (const PlayerArsenal* arsenal = playerArsenal.get())
    presence.weapon = arsenal->CurrentWeapon();
  return presence;
}

void AI::TargetPlayer() {
  target = playerTransform;
  // Were the former soldier kept here, `HasLivingTargetNpc` would go on reporting it alive beside
  // the new target.
  TargetAIComponent = nullptr;
  targetEyeHeight = PlayerAimHeight();
}

void AI::TargetNpc(NpcBrain& other) {
  // A brain of another kind casts to null; it can still be aimed at, but does not pass
  // `HasLivingTargetNpc`.
  TargetAIComponent = dynamic_cast<AI*>(&other);
  targetEyeHeight = other.eyeOffset();
  target = other.gameObject();
}

// Any attacker sets `damaged`; only the player sets `playerAttacked`, which makes even a soldier
// of faction 1 hostile to the player.
void AI::RecordTurn(bool byPlayer) {
  damaged = true;
  if (byPlayer) playerAttacked = true;
}

void AI::TurnTowards(const Vec3& position, float rotationSpeed, float turnTimer) {
  // The running turn is found by name, so the name must match the one given to `Start` below. A
  // stopped routine cannot reset its own flags, so they are cleared here before the new turn
  // begins.
  StopRoutine("RotateTowards");
  turning = false;
  cancelRotate = false;
  Start(RotateTowards(position, rotationSpeed, turnTimer, false), "RotateTowards");
}

void AI::TakeMoveOrder(const Vec3& point) {
  // Passing true sets `orderedMove`, so the soldier goes on taking move orders although following
  // is switched off next.
  GoToPosition(point, true);
  followPlayer = false;
  if (!moveToFx1 && !moveToFx2) return;
  // An even chance between the two replies.
  PlayVoice(engine().random().Value() > 0.5f ? moveToFx1 : moveToFx2);
}

}  // namespace fo
