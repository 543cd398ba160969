// The soldiers' cost. Soldiers of two hostile factions on a generated map, all of them awake:
// patrolling, looking, hearing, choosing targets, chasing, turning and firing at each other (their
// rounds do no harm, so the fight never ends); one iteration is one frame with everything a frame
// does for them (brains, perception, agents, physics). `--soldiers N` (again, or N,M,…, for
// several counts in one run) sets how many; the map grows with the count, so that the soldiers
// stand as densely on every map and a cost that grows faster than the count shows. And mission 30
// with its soldiers fighting the player (invulnerable) and his two friends: one iteration is one
// simulated second, the rate counter reads as simulated seconds per wall second, and every frame
// of the run is timed for its median and its worst.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// A thousand soldiers on a map 440 m across; other counts on a map of the same density.
constexpr int kDefaultSoldiers = 1000;
constexpr float kThousandMapSize = 440.0f;
constexpr float kBlock = 24.0f;  // a building every kBlock metres each way

float MapSizeFor(int soldiers) {
  return kThousandMapSize * std::sqrt(static_cast<float>(soldiers) / kDefaultSoldiers);
}

int BlocksAcross(float map_size) {
  return static_cast<int>(map_size / kBlock) - 1;
}

// Ground and a grid of buildings with streets between them, every other one a little turned.
LevelData GeneratedMap(float map_size) {
  LevelData map;
  LevelMaterial grey;
  grey.name = "Ground";
  grey.color = Vec4(0.4f);
  map.materials.push_back(grey);
  LevelBox ground;
  ground.kind = LevelBoxKind::kGround;
  ground.position = {0.0f, -0.5f, 0.0f};
  ground.size = {map_size, 1.0f, map_size};
  ground.material = "Ground";
  map.boxes.push_back(ground);
  const int blocks = BlocksAcross(map_size);
  for (int i = 0; i < blocks; ++i) {
    for (int j = 0; j < blocks; ++j) {
      LevelBox building;
      building.kind = LevelBoxKind::kBuilding;
      const float x = (static_cast<float>(i) + 0.5f) * kBlock - map_size * 0.5f + kBlock * 0.5f;
      const float z = (static_cast<float>(j) + 0.5f) * kBlock - map_size * 0.5f + kBlock * 0.5f;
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
void BuildArmy(Scene& scene, int soldiers, float map_size) {
  GameObject& manager = scene.CreateObject("NPC Manager");
  manager.AddComponent<NpcDirectory>();
  GameObject& routes = scene.CreateObject("Routes");
  GameObject& army = scene.CreateObject("Army");
  const SoldierKit kit = MakeSoldierKit();
  SoldierSettings settings;
  const int blocks = BlocksAcross(map_size);
  for (int n = 0; n < soldiers; ++n) {
    const int cell = n % (blocks * blocks);
    const int i = cell / blocks;
    const int j = cell % blocks;
    const float x = static_cast<float>(i) * kBlock - map_size * 0.5f + kBlock * 0.5f;
    const float z = static_cast<float>(j) * kBlock - map_size * 0.5f + kBlock * 0.5f;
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
}

void BM_Soldiers(benchmark::State& state, int soldiers) {
  RegisterGameClasses();
  HeadlessRuntime runtime(RuntimeOptions{.prefsPath = ":memory:"});
  Engine& engine = runtime.engine();
  const float map_size = MapSizeFor(soldiers);
  const LevelData map = GeneratedMap(map_size);
  engine.AddScene("army", [&map, soldiers, map_size](Scene& scene) {
    BuildLevelGeometry(scene, map, MaterialsOf(map));
    BakeLevelNavigation(scene, map);
    BuildArmy(scene, soldiers, map_size);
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
  // A frame's time over the count: flat while the cost grows with the count alone.
  state.counters["per_soldier"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * soldiers,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["map_m"] = map_size;
}

// The processor time of this thread: a frame's own cost, without the time the shared machine gave
// to other work meanwhile (a wall clock would put the neighbours' load into the worst frame).
std::int64_t ThreadNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Every frame's time of a run, kept in room made beforehand so that keeping them costs the frame
// nothing, and what they add up to: the median, the worst and how many frames are some multiple
// of the median.
class FrameTimes {
 public:
  static constexpr std::array<double, 4> kMultiples{2.0, 5.0, 10.0, 20.0};

  explicit FrameTimes(std::size_t frames) { times_.reserve(frames); }
  void Add(std::int64_t nanoseconds) { times_.push_back(nanoseconds); }
  std::size_t size() const { return times_.size(); }
  // Each frame's time becomes the lesser of its time here and in another play of the same frames.
  void KeepLesser(const FrameTimes& other) {
    for (std::size_t i = 0; i < times_.size() && i < other.times_.size(); ++i)
      times_[i] = std::min(times_[i], other.times_[i]);
  }

  void Report(benchmark::State& state) {
    if (times_.empty()) return;
    std::vector<std::int64_t> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    const double median = static_cast<double>(sorted[sorted.size() / 2]);
    const double worst = static_cast<double>(sorted.back());
    state.counters["median_frame_us"] = median / 1000.0;
    state.counters["p99_frame_us"] = static_cast<double>(sorted[sorted.size() * 99 / 100]) / 1000.0;
    state.counters["worst_frame_us"] = worst / 1000.0;
    state.counters["worst_over_median"] = worst / median;
    state.counters["worst_frame_at"] =
        static_cast<double>(std::max_element(times_.begin(), times_.end()) - times_.begin());
    for (double multiple : kMultiples) {
      const auto over = std::count_if(sorted.begin(), sorted.end(), [&](std::int64_t time) {
        return static_cast<double>(time) > median * multiple;
      });
      state.counters["frames_over_" + std::to_string(static_cast<int>(multiple)) + "x"] =
          static_cast<double>(over);
    }
  }

 private:
  std::vector<std::int64_t> times_;
};

int Alive(const Scene& scene) {
  int alive = 0;
  for (const CharacterHealth* health : scene.FindComponents<CharacterHealth>(false))
    alive += health->alive() ? 1 : 0;
  return alive;
}

long RoundsFired(const Scene& scene) {
  long fired = 0;
  for (const NpcWeapon* gun : scene.FindComponents<NpcWeapon>())
    fired += gun->roundsFired;
  return fired;
}

// Mission 30 with the player invulnerable among its enemies, up to the first frame timed: the
// scene's load and the first two seconds after the mission starts (the soldiers waking and
// finding the player) are not steady frames.
class Mission30Fight {
 public:
  Mission30Fight() {
    Engine& engine = runtime_.engine();
    AddGameScenes(engine);
    ChooseMission(30, runtime_.prefs());
    engine.LoadScene(engine.FindScene("mission"));
    engine.RunFrame();
    // Among the enemies: the nearest see him, the others hear the fight or hunt him.
    const LevelData& level = MissionMap();
    const Vec3 among = level.groups[29].enemies[0].route[0] + Vec3(0.0f, 0.0f, 6.0f);
    engine.scene()->FindComponent<PlayerMotor>()->Place(among);
    for (int i = 0; i < 120; ++i)
      engine.RunFrame();
  }
  Engine& engine() { return runtime_.engine(); }
  // One frame, timed by the thread's processor time.
  std::int64_t TimedFrame() {
    const std::int64_t began = ThreadNanoseconds();
    runtime_.engine().RunFrame();
    return ThreadNanoseconds() - began;
  }

 private:
  HeadlessRuntime runtime_{RuntimeOptions{.prefsPath = ":memory:"}};
};

// Every frame is timed; the run is repeatable, so the same ten minutes are then played once more
// and each frame's time is the lesser of its two plays: a frame that the machine slowed in one play
// (the thread's time takes in the page faults and cache misses that other work caused) is not
// taken for a slow frame, while a frame that does more work is slow in both.
void BM_Mission30Fighting(benchmark::State& state) {
  if (!LoadMissionMap().empty()) {
    state.SkipWithError("the mission map does not load");
    return;
  }
  RegisterGameClasses();
  PlayerVitals::invulnerable = true;  // the fight goes on, whatever the enemies do
  auto fight = std::make_unique<Mission30Fight>();
  const long fired_before = RoundsFired(*fight->engine().scene());
  FrameTimes times(static_cast<std::size_t>(state.max_iterations) * 60);
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame)
      times.Add(fight->TimedFrame());
  }
  state.counters["simulated_s_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["time_scale"] = fight->engine().timeScale();
  state.counters["soldiers_alive"] = Alive(*fight->engine().scene());
  const long fired = RoundsFired(*fight->engine().scene()) - fired_before;
  state.counters["rounds_per_s"] =
      static_cast<double>(fired) / static_cast<double>(state.iterations());
  fight.reset();

  Mission30Fight again;
  const long fired_again_before = RoundsFired(*again.engine().scene());
  FrameTimes second(times.size());
  for (std::size_t frame = 0; frame < times.size(); ++frame)
    second.Add(again.TimedFrame());
  PlayerVitals::invulnerable = false;
  if (RoundsFired(*again.engine().scene()) - fired_again_before != fired) {
    state.SkipWithError("the second play of the fight went otherwise than the first");
    return;
  }
  times.KeepLesser(second);
  times.Report(state);
}
// Ten minutes of the fight, 36000 frames: within the mission's sixteen-minute countdown, whose end
// would freeze the game.
BENCHMARK(BM_Mission30Fighting)->Unit(benchmark::kMillisecond)->Iterations(600);

// The counts of `--soldiers N` (given again, or as N,M,…), taken out of the arguments before
// the library reads them; false, with a message, for a count that is not a whole number from 1
// to 100000.
bool TakeSoldierCounts(int& argc, char** argv, std::vector<int>& counts) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    std::string_view value;
    if (argument == "--soldiers" && i + 1 < argc) {
      value = argv[++i];
    } else if (argument.starts_with("--soldiers=")) {
      value = argument.substr(11);
    } else {
      argv[kept++] = argv[i];
      continue;
    }
    while (!value.empty()) {
      const std::size_t comma = std::min(value.find(','), value.size());
      const std::string number(value.substr(0, comma));
      char* end = nullptr;
      const long count = std::strtol(number.c_str(), &end, 10);
      if (number.empty() || *end != '\0' || count < 1 || count > 100000) {
        std::fprintf(stderr, "--soldiers: expected whole numbers from 1 to 100000, got \"%s\"\n",
                     number.c_str());
        return false;
      }
      counts.push_back(static_cast<int>(count));
      value.remove_prefix(std::min(comma + 1, value.size()));
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return true;
}

}  // namespace
}  // namespace fo

int main(int argc, char** argv) {
  std::vector<int> counts;
  if (!fo::TakeSoldierCounts(argc, argv, counts)) return 2;
  if (counts.empty()) counts.push_back(fo::kDefaultSoldiers);
  for (int count : counts) {
    benchmark::RegisterBenchmark(("BM_Soldiers/" + std::to_string(count)).c_str(), fo::BM_Soldiers,
                                 count)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(5.0);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
