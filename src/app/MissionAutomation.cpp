#include "app/MissionAutomation.h"

#include <cmath>

#include "mission_play/MissionPlay.h"
#include "platform/automation/Automation.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"

namespace fo {
namespace {

constexpr float kDefaultHitDistance = 5.0f;
constexpr int kMaxKillingHits = 4;

// The running mission's director once the mission has started, or null with the reason.
const LevelManager* StartedDirector(const Scene& scene, std::string& error) {
  const LevelManager* director = scene.FindComponent<LevelManager>();
  if (director == nullptr) {
    error = "no mission is running (the mission scene has no director)";
  } else if (!director->started()) {
    error = "the mission has not started yet (run a frame first)";
    director = nullptr;
  }
  return director;
}

// Enemy K of the running mission, or null with the reason.
GameObject* MissionEnemy(const Scene& scene, int index, std::string& error) {
  const LevelManager* director = StartedDirector(scene, error);
  if (director == nullptr) return nullptr;
  const auto& enemies = director->missionEnemies();
  if (index < 0 || static_cast<std::size_t>(index) >= enemies.size()) {
    error = "the mission has " + std::to_string(enemies.size()) + " enemies, no enemy " +
            std::to_string(index);
    return nullptr;
  }
  GameObject* enemy = enemies[static_cast<std::size_t>(index)].get();
  if (enemy == nullptr) error = "enemy " + std::to_string(index) + " is gone from the level";
  return enemy;
}

HitZone* ZoneOf(const GameObject& enemy, EnemyZone zone) {
  for (HitZone* candidate : enemy.GetComponentsInChildren<HitZone>(true)) {
    if (candidate->isHead() == (zone == EnemyZone::kHead)) return candidate;
  }
  return nullptr;
}

// A hit from the player standing `distance` units from the zone, on the side the player is on.
DamageHit PlayerHit(const HitZone& zone, const PlayerVitals* vitals, float damage, float distance,
                    bool explosion) {
  const Vec3 at = zone.transform().position();
  Vec3 away = kForward;
  if (vitals != nullptr) {
    const Vec3 towards = vitals->transform().position() - at;
    if (glm::length(towards) > 1e-4f) away = glm::normalize(towards);
  }
  DamageHit hit;
  hit.damage = damage;
  hit.attacker = vitals != nullptr ? &vitals->gameObject() : nullptr;
  hit.attackerPosition = at + away * distance;
  hit.fromPlayer = true;
  hit.explosion = explosion;
  return hit;
}

std::string KillOne(GameObject& enemy, int index, const PlayerVitals* vitals) {
  HitZone* zone = ZoneOf(enemy, EnemyZone::kBody);
  auto* health = enemy.GetComponent<CharacterHealth>();
  if (zone == nullptr || health == nullptr || zone->damageMultiplier <= 0.0f) {
    return "enemy " + std::to_string(index) + " has no body zone that takes damage";
  }
  for (int i = 0; i < kMaxKillingHits && health->alive(); ++i) {
    const float damage = health->hitPoints / zone->damageMultiplier + 1.0f;
    zone->TakeHit(PlayerHit(*zone, vitals, damage, kDefaultHitDistance, false));
  }
  return health->alive() ? "enemy " + std::to_string(index) + " survived its killing hits"
                         : std::string{};
}

// ---- the commands ----

std::string HitEnemyCommand(const Scene& scene, const ScriptCommand& command) {
  const auto& args = command.args;
  float distance = kDefaultHitDistance;
  bool explosion = false;
  for (std::size_t i = 3; i < args.size(); ++i) {
    if (args[i] == "explosion") {
      explosion = true;
    } else if (args[i] == "from") {
      distance = *ParseFloat(args[++i]);
    }
  }
  const EnemyZone zone = args[1] == "head" ? EnemyZone::kHead : EnemyZone::kBody;
  return HitEnemy(scene, *ParseInt(args[0]), zone, *ParseFloat(args[2]), distance, explosion);
}

std::string DamagePlayerCommand(const Scene& scene, const ScriptCommand& command) {
  PlayerVitals* vitals = FindRunningMission(scene).vitals;
  if (vitals == nullptr) return "no player in the " + scene.name() + " scene";
  vitals->ApplyDamage(*ParseFloat(command.args[0]));
  return {};
}

std::string TeleportCommand(const Scene& scene, const ScriptCommand& command) {
  PlayerVitals* vitals = FindRunningMission(scene).vitals;
  if (vitals == nullptr) return "no player in the " + scene.name() + " scene";
  const auto& a = command.args;
  vitals->transform().setPosition({*ParseFloat(a[0]), *ParseFloat(a[1]), *ParseFloat(a[2])});
  return {};
}

std::string AimCommand(const Scene& scene, const ScriptCommand& command) {
  LookController* look = FindRunningMission(scene).look;
  if (look == nullptr) return "the player has no look controller in the " + scene.name() + " scene";
  std::string error;
  GameObject* enemy = MissionEnemy(scene, *ParseInt(command.args[0]), error);
  if (enemy == nullptr) return error;
  const EnemyZone wanted =
      command.args.size() > 1 && command.args[1] == "head" ? EnemyZone::kHead : EnemyZone::kBody;
  HitZone* zone = ZoneOf(*enemy, wanted);
  look->LookAt(zone != nullptr ? zone->transform().position() : enemy->transform().position());
  return {};
}

// The component that answers npc:K.field: the brain when it has the field, else the first
// component that has it.
Component* NpcFieldOwner(const Scene& scene, int index, std::string_view field,
                         std::string& error) {
  GameObject* enemy = MissionEnemy(scene, index, error);
  if (enemy == nullptr) return nullptr;
  Component* brain = nullptr;
  for (const auto& component : enemy->components()) {
    if (component->ClassName() == "AI") brain = component.get();
  }
  if (brain != nullptr && FindField(*brain, field)) return brain;
  for (const auto& component : enemy->components()) {
    if (FindField(*component, field)) return component.get();
  }
  error = "enemy " + std::to_string(index) + " has no field " + std::string(field);
  return nullptr;
}

}  // namespace

RunningMission FindRunningMission(const Scene& scene) {
  RunningMission mission;
  mission.director = scene.FindComponent<LevelManager>();
  mission.vitals = scene.FindComponent<PlayerVitals>();
  mission.look = scene.FindComponent<LookController>();
  return mission;
}

std::string HitEnemy(const Scene& scene, int enemy, EnemyZone zone, float damage, float distance,
                     bool explosion) {
  std::string error;
  GameObject* target = MissionEnemy(scene, enemy, error);
  if (target == nullptr) return error;
  HitZone* hit_zone = ZoneOf(*target, zone);
  if (hit_zone == nullptr) {
    return "enemy " + std::to_string(enemy) + " has no " +
           (zone == EnemyZone::kHead ? "head" : "body") + " zone";
  }
  hit_zone->TakeHit(
      PlayerHit(*hit_zone, scene.FindComponent<PlayerVitals>(), damage, distance, explosion));
  return {};
}

std::string KillEnemies(const Scene& scene, std::optional<int> count) {
  std::string error;
  const LevelManager* director = StartedDirector(scene, error);
  if (director == nullptr) return error;
  std::vector<std::pair<GameObject*, int>> living;
  const auto& enemies = director->missionEnemies();
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    GameObject* enemy = enemies[i].get();
    const auto* health = enemy != nullptr ? enemy->GetComponent<CharacterHealth>() : nullptr;
    if (health != nullptr && health->alive()) living.emplace_back(enemy, static_cast<int>(i));
  }
  const std::size_t wanted = count ? static_cast<std::size_t>(*count) : living.size();
  if (wanted > living.size()) {
    return "only " + std::to_string(living.size()) + " of the mission's enemies are alive, not " +
           std::to_string(wanted);
  }
  const PlayerVitals* vitals = scene.FindComponent<PlayerVitals>();
  for (std::size_t i = 0; i < wanted; ++i) {
    if (std::string failure = KillOne(*living[i].first, living[i].second, vitals);
        !failure.empty()) {
      return failure;
    }
  }
  return {};
}

void RegisterMissionCommands(ScriptRunner& runner) {
  ScriptRunner* run = &runner;
  auto in_scene = [run](std::string (*action)(const Scene&, const ScriptCommand&)) {
    return [run, action](const ScriptCommand& command) -> std::string {
      const Scene* scene = run->engine().scene();
      return scene != nullptr ? action(*scene, command) : "no scene is running";
    };
  };
  runner.RegisterCommand("hit-enemy", in_scene(HitEnemyCommand));
  runner.RegisterCommand("damage-player", in_scene(DamagePlayerCommand));
  runner.RegisterCommand(
      "kill-enemies", in_scene([](const Scene& scene, const ScriptCommand& c) {
        return KillEnemies(
            scene, c.args.empty() ? std::nullopt : std::optional<int>(*ParseInt(c.args[0])));
      }));
  runner.RegisterCommand("teleport-player", in_scene(TeleportCommand));
  runner.RegisterCommand("god", [](const ScriptCommand& command) -> std::string {
    PlayerVitals::invulnerable = command.args[0] == "on";
    return {};
  });
  runner.RegisterCommand("aim-at", in_scene(AimCommand));
  runner.setNpcFieldResolver(
      [run](int npc, std::string_view field, std::string& error) -> Component* {
        const Scene* scene = run->engine().scene();
        if (scene == nullptr) {
          error = "no scene is running";
          return nullptr;
        }
        return NpcFieldOwner(*scene, npc, field, error);
      });
}

}  // namespace fo
