/*
 * Drives a running mission from script commands by turning parsed arguments into hits, teleports
 * and view turns on live scene objects. Registered commands that act on the mission share one
 * wrapper, which fetches the current scene, has the cached lookup find the mission's parts, and
 * passes both on. Work on enemies first passes through the started-director check, so it fails
 * with a reason until the mission has started. Results travel as text: an empty string means
 * success and anything else is the reason for failure. Functions that return pointers report
 * through an error argument instead, filled when they return null.
 */
#include "app/MissionAutomation.h"

#include <cmath>
#include <limits>

#include "mission_play/MissionPlay.h"
#include "npc/Soldier.h"
#include "platform/automation/Automation.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/math/Math.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/DebugDraw.h"
#include "player_view/CameraControl.h"

namespace fo {
namespace {

constexpr float kDefaultHitDistance = 5.0f;
// Bounds the loop in KillOne, so an enemy whose health never runs out ends in a message rather
// than an endless loop.
constexpr int kMaxKillingHits = 4;
// Where teleport-player near looks for the ground: from a little above the enemy's feet down.
constexpr float kGroundProbeHeight = 3.0f;
// Measured from the raised start, not from the feet: with 3 up and 20 down, the ray ends 17 below
// the point it was asked about.
constexpr float kGroundProbeDepth = 20.0f;

// The running mission's director once the mission has started, or null with the reason.
const LevelManager* StartedDirector(const RunningMission& mission, std::string& error) {
  const LevelManager* director = mission.director.get();
  if (director == nullptr) {
    error = "no mission is running (the mission scene has no director)";
  } else if (!director->started()) {
    error = "the mission has not started yet (run a frame first)";
    // Clearing the pointer makes an unstarted mission look like a missing one to callers, which
    // test only for null and pass the reason on.
    director = nullptr;
  }
  return director;
}

// Enemy K of the running mission, or null with the reason.
GameObject* MissionEnemy(const RunningMission& mission, int index, std::string& error) {
  const LevelManager* director = StartedDirector(mission, error);
  if (director == nullptr) return nullptr;
  const auto& enemies = director->missionEnemies();
  // The sign is tested before the cast, because a negative index would turn into a huge unsigned
  // one. With 3 enemies, 0 to 2 pass.
  if (index < 0 || static_cast<std::size_t>(index) >= enemies.size()) {
    error = "the mission has " + std::to_string(enemies.size()) + " enemies, no enemy " +
            std::to_string(index);
    return nullptr;
  }
  GameObject* enemy = enemies[static_cast<std::size_t>(index)].get();
  // A slot can outlive its enemy: the index stays valid while the reference in it is empty, so the
  // numbers of the other enemies do not shift.
  if (enemy == nullptr) error = "enemy " + std::to_string(index) + " is gone from the level";
  return enemy;
}

HitZone* ZoneOf(const GameObject& enemy, EnemyZone zone) {
  for (HitZone* candidate : enemy.GetComponentsInChildren<HitZone>(true)) {
    // Comparing the two booleans serves both requests: head takes the first zone marked as head,
    // body the first zone that is not. An enemy without a match yields null, which callers must
    // handle.
    if (candidate->isHead() == (zone == EnemyZone::kHead)) return candidate;
  }
  return nullptr;
}

// The point `distance` from `at` along the unit vector `away`, nudged by the last bits of float
// precision until the distance the headshot rule measures (glm::distance) is `distance` itself,
// or, where no float point lands on it, the nearest above it: "from 15" is never a hair under.
Vec3 AttackerPlace(const Vec3& at, const Vec3& away, float distance) {
  constexpr int kNudges = 64;
  constexpr float kOutwards = std::numeric_limits<float>::infinity();
  float reach = distance;
  auto place = [&](float r) { return at + away * r; };
  // Rounding in place() can leave the measured distance just short, say 14.999999 for 15. Each
  // pass lengthens the reach by one representable float until the measurement is no longer below
  // the request; the cap keeps the loop finite.
  for (int i = 0; i < kNudges && glm::distance(place(reach), at) < distance; ++i)
    reach = std::nextafter(reach, kOutwards);
  // Then walks back towards zero while the measurement still holds, since the first loop, or the
  // starting value itself, may lie further out than needed. It stops before the step that would
  // fall short.
  for (int i = 0; i < kNudges; ++i) {
    const float shorter = std::nextafter(reach, 0.0f);
    if (glm::distance(place(shorter), at) < distance) break;
    reach = shorter;
  }
  return place(reach);
}

// A hit from the player standing `distance` units from the zone, on the side the player is on.
DamageHit PlayerHit(const HitZone& zone, const PlayerVitals* vitals, float damage, float distance,
                    bool explosion) {
  const Vec3 at = zone.transform().position();
  // Stands in when there is no player, or when the player is within 0.0001 of the zone, where
  // normalizing a near-zero vector would give no usable direction.
  Vec3 away = kForward;
  if (vitals != nullptr) {
    const Vec3 towards = vitals->transform().position() - at;
    if (glm::length(towards) > 1e-4f) away = glm::normalize(towards);
  }
  DamageHit hit;
  hit.damage = damage;
  hit.attacker = vitals != nullptr ? &vitals->gameObject() : nullptr;
  // Only the hit record carries this position; the player is not moved. The direction comes from
  // where the player really stands, the distance from the request.
  hit.attackerPosition = AttackerPlace(at, away, distance);
  hit.fromPlayer = true;
  hit.explosion = explosion;
  return hit;
}

// Kills through the body zone, so the hit takes the normal damage path. An enemy already dead
// takes no hit and counts as success. The multiplier must be above zero because the damage is
// divided by it.
std::string KillOne(GameObject& enemy, int index, const PlayerVitals* vitals) {
  HitZone* zone = ZoneOf(enemy, EnemyZone::kBody);
  auto* health = enemy.GetComponent<CharacterHealth>();
  if (zone == nullptr || health == nullptr || zone->damageMultiplier <= 0.0f) {
    return "enemy " + std::to_string(index) + " has no body zone that takes damage";
  }
  for (int i = 0; i < kMaxKillingHits && health->alive(); ++i) {
    // Undoes the zone's multiplier and adds a margin: 100 hit points at a multiplier of 0.5 give
    // 201, which scales back to 100.5. It is worked out anew on each pass from the hit points
    // left.
    const float damage = health->hitPoints / zone->damageMultiplier + 1.0f;
    zone->TakeHit(PlayerHit(*zone, vitals, damage, kDefaultHitDistance, false));
  }
  return health->alive() ? "enemy " + std::to_string(index) + " survived its killing hits"
                         : std::string{};
}

std::string NoPlayer(const Scene& scene) {
  return "no player in the " + scene.name() + " scene";
}

// Puts the player's body at `position` as a teleport: at rest, and the view goes with him.
void PlacePlayer(const RunningMission& mission, const Vec3& position) {
  if (PlayerMotor* motor = mission.motor.get()) {
    motor->Place(position);
  } else {
    // Without a motor the vitals are dereferenced unchecked, so callers must have made sure that
    // the player exists. TeleportCommand does this before either of its branches.
    mission.vitals->transform().setPosition(position);
  }
  if (CameraControl* rig = mission.camera.get()) {
    rig->movingTime = static_cast<float>(rig->engine().clock().time);
  }
}

// The ground under `point`, or the point itself where there is none.
Vec3 GroundUnder(const Scene& scene, const Vec3& point) {
  const PhysicsWorld* physics = scene.engine().services().physics;
  RayHit hit;
  // Leaves out the player and soldier hit layers, so the ray does not take a character standing at
  // the spot for ground.
  const LayerMask ground =
      kDefaultRaycastLayers & ~LayerBit(kPlayerLayer) & ~LayerBit(kSoldierHitLayer);
  if (physics != nullptr &&
      physics->Raycast(point + kUp * kGroundProbeHeight, -kUp, kGroundProbeDepth, &hit, ground)) {
    return hit.point;
  }
  return point;
}

// Turns the view from `eye` onto `point`.
void LookFrom(LookController& look, const Vec3& eye, const Vec3& point) {
  // The eye moves first, so that the turn is made from the new place and not from the one the
  // player left.
  look.transform().setPosition(eye);
  look.LookAt(point);
}

Vec3 EyeOf(const RunningMission& mission, const Vec3& feet) {
  // The fixed 1.6 serves only a player without a motor; otherwise the motor's own eye height
  // counts.
  const float height = mission.motor ? mission.motor->eyeHeight : 1.6f;
  return feet + kUp * height;
}

// ---- the commands ----

using MissionCommand = std::string (*)(const Scene& scene, const RunningMission& mission,
                                       const ScriptCommand& command);

// Parse results are dereferenced directly here and in the other commands, so the number and form
// of the arguments must be settled before a command runs.
std::string HitEnemyCommand(const Scene&, const RunningMission& mission,
                            const ScriptCommand& command) {
  const auto& args = command.args;
  float distance = kDefaultHitDistance;
  bool explosion = false;
  // Options start after enemy, zone and damage, in either order. For "0 body 40 explosion from
  // 15", index 3 sets the flag, index 4 is "from", and the increment reads 15 and steps past it.
  for (std::size_t i = 3; i < args.size(); ++i) {
    if (args[i] == "explosion") {
      explosion = true;
    } else if (args[i] == "from") {
      distance = *ParseFloat(args[++i]);
    }
  }
  const EnemyZone zone = args[1] == "head" ? EnemyZone::kHead : EnemyZone::kBody;
  return HitEnemy(mission, *ParseInt(args[0]), zone, *ParseFloat(args[2]), distance, explosion);
}

std::string KillEnemiesCommand(const Scene&, const RunningMission& mission,
                               const ScriptCommand& command) {
  const auto& args = command.args;
  return KillEnemies(mission, args.empty() ? std::nullopt : std::optional<int>(*ParseInt(args[0])));
}

std::string DamagePlayerCommand(const Scene& scene, const RunningMission& mission,
                                const ScriptCommand& command) {
  PlayerVitals* vitals = mission.vitals.get();
  if (vitals == nullptr) return NoPlayer(scene);
  // Goes straight to the vitals, with no hit zone, and needs a player but no started mission.
  vitals->ApplyDamage(*ParseFloat(command.args[0]));
  return {};
}

std::string TeleportNear(const Scene& scene, const RunningMission& mission,
                         const ScriptCommand& command) {
  std::string error;
  GameObject* enemy = MissionEnemy(mission, *ParseInt(command.args[1]), error);
  if (enemy == nullptr) return error;
  const Transform& placement = enemy->transform();
  Vec3 facing = placement.forward();
  // Dropping the height keeps D a horizontal distance even when the enemy is tilted. An enemy at
  // (10, 0, 4) facing (0, 0, 1) with D = 3 gives (10, 0, 7) before the ground probe. If nothing
  // horizontal remains, kForward is used.
  facing.y = 0.0f;
  facing = glm::length(facing) > 1e-4f ? glm::normalize(facing) : kForward;
  const Vec3 feet =
      GroundUnder(scene, placement.position() + facing * *ParseFloat(command.args[2]));
  PlacePlayer(mission, feet);
  if (LookController* look = mission.look.get()) {
    const HitZone* body = ZoneOf(*enemy, EnemyZone::kBody);
    LookFrom(*look, EyeOf(mission, feet),
             body != nullptr ? body->transform().position() : placement.position());
  }
  return {};
}

std::string TeleportCommand(const Scene& scene, const RunningMission& mission,
                            const ScriptCommand& command) {
  if (!mission.vitals) return NoPlayer(scene);
  const auto& a = command.args;
  if (a[0] == "near") return TeleportNear(scene, mission, command);
  PlacePlayer(mission, {*ParseFloat(a[0]), *ParseFloat(a[1]), *ParseFloat(a[2])});
  return {};
}

std::string TeleportEnemyCommand(const Scene&, const RunningMission& mission,
                                 const ScriptCommand& command) {
  std::string error;
  GameObject* enemy = MissionEnemy(mission, *ParseInt(command.args[0]), error);
  if (enemy == nullptr) return error;
  const auto& a = command.args;
  const Vec3 position{*ParseFloat(a[1]), *ParseFloat(a[2]), *ParseFloat(a[3])};
  enemy->transform().setPosition(position);
  if (NavAgent* agent = enemy->GetComponent<NavAgent>(); agent != nullptr && agent->enabled()) {
    // An enabled agent is warped to the same point, so that it and the transform agree on where
    // the enemy is.
    agent->Warp(position);
  }
  return {};
}

std::string LookCommand(const Scene& scene, const RunningMission& mission,
                        const ScriptCommand& command) {
  LookController* look = mission.look.get();
  if (look == nullptr) return "the player has no look controller in the " + scene.name() + " scene";
  // Script order is yaw then pitch, while Euler is given pitch first, hence the swapped indices.
  // The resulting direction is added to the eye position because LookAt wants a point.
  const Vec3 view =
      Forward(Euler(*ParseFloat(command.args[1]), *ParseFloat(command.args[0]), 0.0f));
  look->LookAt(look->transform().position() + view);
  return {};
}

std::string AimCommand(const Scene& scene, const RunningMission& mission,
                       const ScriptCommand& command) {
  LookController* look = mission.look.get();
  if (look == nullptr) return "the player has no look controller in the " + scene.name() + " scene";
  std::string error;
  GameObject* enemy = MissionEnemy(mission, *ParseInt(command.args[0]), error);
  if (enemy == nullptr) return error;
  const EnemyZone wanted =
      command.args.size() > 1 && command.args[1] == "head" ? EnemyZone::kHead : EnemyZone::kBody;
  HitZone* zone = ZoneOf(*enemy, wanted);
  // A missing zone is no error here, unlike in HitEnemy: the view falls back to the enemy's own
  // position.
  look->LookAt(zone != nullptr ? zone->transform().position() : enemy->transform().position());
  return {};
}

// The component that answers npc:K.field: the brain when it has the field, else the first
// component that has it.
Component* NpcFieldOwner(const RunningMission& mission, int index, std::string_view field,
                         std::string& error) {
  GameObject* enemy = MissionEnemy(mission, index, error);
  if (enemy == nullptr) return nullptr;
  Component* brain = nullptr;
  for (const auto& component : enemy->components()) {
    if (component->ClassName() == "AI") brain = component.get();
  }
  // The brain is asked before the others, so where it shares a field name with another component,
  // its value wins whatever the component order.
  if (brain != nullptr && FindField(*brain, field)) return brain;
  for (const auto& component : enemy->components()) {
    if (FindField(*component, field)) return component.get();
  }
  error = "enemy " + std::to_string(index) + " has no field " + std::string(field);
  return nullptr;
}

GameObject* Placed(const Scene& scene, const RunningMission& mission, PlacementSubject subject,
                   int npc, std::string& error) {
  switch (subject) {
    case PlacementSubject::kPlayer:
      if (!mission.vitals) error = NoPlayer(scene);
      return mission.vitals ? &mission.vitals->gameObject() : nullptr;
    case PlacementSubject::kCamera:
      if (!mission.camera) error = "no main camera with its rig in the " + scene.name() + " scene";
      return mission.camera ? &mission.camera->gameObject() : nullptr;
    case PlacementSubject::kNpc:
      return MissionEnemy(mission, npc, error);
    case PlacementSubject::kObject:
      break;
  }
  error = "not a placement of the mission";
  return nullptr;
}

}  // namespace

// Searches the scene only when its serial differs from the remembered one. A part absent at that
// moment stays empty until the serial changes. The returned reference is to the member itself, so
// a later call for another scene changes what it shows.
const RunningMission& MissionLookup::Of(const Scene& scene) {
  if (scene.serial() == serial_) return mission_;
  serial_ = scene.serial();
  mission_ = RunningMission{};
  mission_.director = scene.FindComponent<LevelManager>();
  mission_.vitals = scene.FindComponent<PlayerVitals>();
  mission_.motor = scene.FindComponent<PlayerMotor>();
  mission_.look = scene.FindComponent<LookController>();
  mission_.camera = scene.FindComponent<CameraControl>();
  return mission_;
}

// The player may be absent: the hit is then still marked as the player's, but has no attacker
// object.
std::string HitEnemy(const RunningMission& mission, int enemy, EnemyZone zone, float damage,
                     float distance, bool explosion) {
  std::string error;
  GameObject* target = MissionEnemy(mission, enemy, error);
  if (target == nullptr) return error;
  HitZone* hit_zone = ZoneOf(*target, zone);
  if (hit_zone == nullptr) {
    return "enemy " + std::to_string(enemy) + " has no " +
           (zone == EnemyZone::kHead ? "head" : "body") + " zone";
  }
  hit_zone->TakeHit(PlayerHit(*hit_zone, mission.vitals.get(), damage, distance, explosion));
  return {};
}

std::string KillEnemies(const RunningMission& mission, std::optional<int> count) {
  std::string error;
  const LevelManager* director = StartedDirector(mission, error);
  if (director == nullptr) return error;
  // The living are gathered with their group numbers before any hit lands, so deaths along the way
  // do not alter the choice and messages still name the right enemy.
  std::vector<std::pair<GameObject*, int>> living;
  const auto& enemies = director->missionEnemies();
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    GameObject* enemy = enemies[i].get();
    const auto* health = enemy != nullptr ? enemy->GetComponent<CharacterHealth>() : nullptr;
    if (health != nullptr && health->alive()) living.emplace_back(enemy, static_cast<int>(i));
  }
  const std::size_t wanted = count ? static_cast<std::size_t>(*count) : living.size();
  // Checked before the first hit, so asking for 5 with 3 alive kills nobody. A failure later on
  // stops the loop but leaves earlier kills in place.
  if (wanted > living.size()) {
    return "only " + std::to_string(living.size()) + " of the mission's enemies are alive, not " +
           std::to_string(wanted);
  }
  for (std::size_t i = 0; i < wanted; ++i) {
    if (std::string failure = KillOne(*living[i].first, living[i].second, mission.vitals.get());
        !failure.empty()) {
      return failure;
    }
  }
  return {};
}

void RegisterMissionCommands(ScriptRunner& runner) {
  ScriptRunner* run = &runner;
  // Shared by the wrapped commands and both resolvers, so one search per scene load serves them
  // together and lives as long as any of them holds it.
  auto lookup = std::make_shared<MissionLookup>();
  auto in_scene = [run, lookup](MissionCommand action) {
    return [run, lookup, action](const ScriptCommand& command) -> std::string {
      // Asked for on each call rather than captured, because the running scene can change between
      // commands.
      const Scene* scene = run->engine().scene();
      return scene != nullptr ? action(*scene, lookup->Of(*scene), command) : "no scene is running";
    };
  };
  runner.RegisterCommand("hit-enemy", in_scene(HitEnemyCommand));
  runner.RegisterCommand("damage-player", in_scene(DamagePlayerCommand));
  runner.RegisterCommand("kill-enemies", in_scene(KillEnemiesCommand));
  runner.RegisterCommand("teleport-player", in_scene(TeleportCommand));
  runner.RegisterCommand("teleport-enemy", in_scene(TeleportEnemyCommand));
  runner.RegisterCommand("look", in_scene(LookCommand));
  runner.RegisterCommand("god", [](const ScriptCommand& command) -> std::string {
    // A static flag, so it needs no scene or player when set. Any argument other than "on" clears
    // it.
    PlayerVitals::invulnerable = command.args[0] == "on";
    return {};
  });
  runner.RegisterCommand("aim-at", in_scene(AimCommand));
  runner.RegisterCommand("debug-draw", [](const ScriptCommand& command) -> std::string {
    DebugDraw::enabled = command.args[0] == "on";
    return {};
  });
  runner.setNpcFieldResolver(
      [run, lookup](int npc, std::string_view field, std::string& error) -> Component* {
        const Scene* scene = run->engine().scene();
        if (scene == nullptr) {
          error = "no scene is running";
          return nullptr;
        }
        return NpcFieldOwner(lookup->Of(*scene), npc, field, error);
      });
  runner.setPlacementResolver(
      [run, lookup](PlacementSubject subject, int npc, std::string& error) -> GameObject* {
        const Scene* scene = run->engine().scene();
        if (scene == nullptr) {
          error = "no scene is running";
          return nullptr;
        }
        return Placed(*scene, lookup->Of(*scene), subject, npc, error);
      });
}

}  // namespace fo
