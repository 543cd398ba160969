// The soldiers' cost. A thousand soldiers of two hostile factions on a large generated map, all
// of them awake: patrolling, looking, hearing, choosing targets, chasing, turning and firing at
// each other (their rounds do no harm, so the fight never ends); one iteration is one frame with
// everything a frame does for them (brains, perception, agents, physics). And mission 30 with its
// soldiers fighting the player (invulnerable) and his two friends: one iteration is one simulated
// second, the rate counter reads as simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "app/GameSetup.h"
#include "app/LevelData.h"
#include "app/MissionWorld.h"
#include "npc/Npc.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/math/Math.h"

namespace fo {
namespace {

constexpr int kSoldiers = 1000;
constexpr float kMapSize = 440.0f;
constexpr float kBlock = 24.0f;  // a building every kBlock metres each way

// Ground and a grid of buildings with streets between them, every other one a little turned.
LevelData GeneratedMap() {
  LevelData map;
  LevelMaterial grey;
  grey.name = "Ground";
  grey.color = Vec4(0.4f);
  map.materials.push_back(grey);
  LevelBox ground;
  ground.kind = LevelBoxKind::kGround;
  ground.position = {0.0f, -0.5f, 0.0f};
  ground.size = {kMapSize, 1.0f, kMapSize};
  ground.material = "Ground";
  map.boxes.push_back(ground);
  const int blocks = static_cast<int>(kMapSize / kBlock) - 1;
  for (int i = 0; i < blocks; ++i) {
    for (int j = 0; j < blocks; ++j) {
      LevelBox building;
      building.kind = LevelBoxKind::kBuilding;
      const float x = (static_cast<float>(i) + 0.5f) * kBlock - kMapSize * 0.5f + kBlock * 0.5f;
      const float z = (static_cast<float>(j) + 0.5f) * kBlock - kMapSize * 0.5f + kBlock * 0.5f;
      building.position = {x, 4.0f, z};
      building.size = {8.0f + static_cast<float>((i * 7 + j * 3) % 5), 8.0f,
                       8.0f + static_cast<float>((i * 3 + j * 5) % 5)};
      building.yaw = (i + j) % 2 == 0 ? 0.0f : 15.0f;
      building.material = "Ground";
      map.boxes.push_back(building);
    }
  }
  return map;
}

// Soldier n stands in the street south-west of a building, on a short route round the corner;
// neighbouring streets belong to the other faction, so everyone has enemies in sight range.
void BuildArmy(Scene& scene, const LevelData& map) {
  GameObject& manager = scene.CreateObject("NPC Manager");
  manager.AddComponent<NpcDirectory>();
  GameObject& routes = scene.CreateObject("Routes");
  GameObject& army = scene.CreateObject("Army");
  const SoldierKit kit = MakeSoldierKit();
  SoldierSettings settings;
  const int blocks = static_cast<int>(kMapSize / kBlock) - 1;
  for (int n = 0; n < kSoldiers; ++n) {
    const int cell = n % (blocks * blocks);
    const int i = cell / blocks;
    const int j = cell % blocks;
    const float x = static_cast<float>(i) * kBlock - kMapSize * 0.5f + kBlock * 0.5f;
    const float z = static_cast<float>(j) * kBlock - kMapSize * 0.5f + kBlock * 0.5f;
    const float lane = static_cast<float>(n / (blocks * blocks)) * 2.0f;
    settings.name = "Soldier " + std::to_string(n);
    settings.route = &BuildRoute(
        routes, "Route " + std::to_string(n),
        {{x + lane, 0.0f, z}, {x + lane + 10.0f, 0.0f, z}, {x + lane, 0.0f, z + 10.0f}});
    const Soldier soldier = BuildSoldier(army, settings, kit);
    soldier.object->transform().setPosition({x + lane, 0.0f, z});
    soldier.brain->factionNum = (i + j) % 2 == 0 ? 2 : 3;
    soldier.brain->walkOnPatrol = n % 3 != 0;
    soldier.brain->standWatch = n % 4 == 0;
    soldier.weapon->damage = 0.0f;
    soldier.object->SetActive(true);
  }
  (void)map;
}

void BM_ThousandSoldiers(benchmark::State& state) {
  RegisterGameClasses();
  HeadlessRuntime runtime(RuntimeOptions{.prefsPath = ":memory:"});
  Engine& engine = runtime.engine();
  const LevelData map = GeneratedMap();
  engine.AddScene("army", [&map](Scene& scene) {
    BuildLevelGeometry(scene, map, MaterialsOf(map));
    BakeLevelNavigation(scene, map);
    BuildArmy(scene, map);
  });
  engine.LoadScene(engine.FindScene("army"));
  for (int i = 0; i < 600; ++i)
    engine.RunFrame();  // ten seconds: every soldier has found a foe, the fights are on
  auto rounds = [&engine] {
    long fired = 0;
    for (const NpcWeapon* gun : engine.scene()->FindComponents<NpcWeapon>())
      fired += gun->roundsFired;
    return fired;
  };
  const long fired_before = rounds();
  for (auto _ : state)
    engine.RunFrame();
  int fighting = 0;
  for (const AI* brain : engine.scene()->FindComponents<AI>()) {
    if (brain->target) ++fighting;
  }
  state.counters["soldiers_with_a_target"] = fighting;
  state.counters["rounds_per_frame"] =
      static_cast<double>(rounds() - fired_before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ThousandSoldiers)->Unit(benchmark::kMillisecond)->MinTime(5.0);

void BM_Mission30Fighting(benchmark::State& state) {
  if (!LoadMissionMap().empty()) {
    state.SkipWithError("the mission map does not load");
    return;
  }
  RegisterGameClasses();
  HeadlessRuntime runtime(RuntimeOptions{.prefsPath = ":memory:"});
  Engine& engine = runtime.engine();
  AddGameScenes(engine);
  ChooseMission(30, runtime.prefs());
  PlayerVitals::invulnerable = true;  // the fight goes on, whatever the enemies do
  engine.LoadScene(engine.FindScene("mission"));
  engine.RunFrame();
  // Among the enemies: the nearest see him, the others hear the fight or hunt him.
  const LevelData& level = MissionMap();
  const Vec3 among = level.groups[29].enemies[0].route[0] + Vec3(0.0f, 0.0f, 6.0f);
  engine.scene()->FindComponent<PlayerMotor>()->Place(among);
  for (int i = 0; i < 120; ++i)
    engine.RunFrame();
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame)
      engine.RunFrame();
  }
  PlayerVitals::invulnerable = false;
  state.counters["simulated_s_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["time_scale"] = engine.timeScale();
}
// A minute of the fight: well within the mission's countdown, which would freeze the game.
BENCHMARK(BM_Mission30Fighting)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
}  // namespace fo
