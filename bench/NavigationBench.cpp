// Navigation on the mission map: what loading a mission costs (the bake of the map's boxes, cold
// and kept, and the whole mission-30 scene), a path query through our world and our agent set
// against Detour's own on the same mesh, and the navigation step of a thousand patrolling agents
// that each re-plan and cast an eye ray every 0.3 s, set against Detour's own crowd doing the
// same.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "app/GameSetup.h"
#include "app/LevelData.h"
#include "app/MissionWorld.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/core/JsonDocument.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationBackend.h"
#include "platform/physics/Physics.h"
#include "progress/Progress.h"

namespace fo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerOrder = 18;  // 0.3 s at 60 frames a second
constexpr float kReach[3] = {1.0f, 2.0f, 1.0f};

Vec3 ToVec(const float* v) {
  return Vec3(v[0], v[1], v[2]);
}

const std::vector<NavBox>& MapBoxes() {
  static const std::vector<NavBox> boxes = [] {
    if (const std::string error = LoadMissionMap(); !error.empty()) std::abort();
    return LevelNavBoxes(MissionMap());
  }();
  return boxes;
}

// The map's mesh in a world of its own, and points on its ground spread over the whole map.
struct MapMesh {
  NavigationWorld world;
  std::vector<Vec3> points;

  explicit MapMesh(std::size_t count) {
    std::string error;
    if (!world.Bake(MapBoxes(), NavBakeSettings{}, error)) std::abort();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-95.0f, 95.0f);
    while (points.size() < count) {
      Vec3 found;
      if (world.SamplePosition(Vec3(across(random), 0.0f, across(random)), 1.0f, found) &&
          std::abs(found.y) < 0.1f) {
        points.push_back(found);
      }
    }
  }
};

MapMesh& SharedMesh() {
  static MapMesh mesh(4096);
  return mesh;
}

void BM_BakeMissionMap(benchmark::State& state) {
  for (auto _ : state) {
    NavigationWorld world;  // nothing kept: a cold bake each time
    std::string error;
    benchmark::DoNotOptimize(world.Bake(MapBoxes(), NavBakeSettings{}, error));
  }
}
BENCHMARK(BM_BakeMissionMap)->Unit(benchmark::kMillisecond);

void BM_BakeMissionMapKept(benchmark::State& state) {
  NavigationWorld world;
  std::string error;
  world.Bake(MapBoxes(), NavBakeSettings{}, error);
  for (auto _ : state)
    benchmark::DoNotOptimize(world.Bake(MapBoxes(), NavBakeSettings{}, error));
}
BENCHMARK(BM_BakeMissionMapKept)->Unit(benchmark::kMicrosecond);

// The mission map with crates of 1.5 m strewn over its ground (every third a little turned), up to
// that many boxes in all, and its cold bake: at kMaxMapBoxes, the most a map may hold.
std::vector<NavBox> CrowdedMap(std::size_t boxes) {
  std::vector<NavBox> map = MapBoxes();
  std::mt19937 random(11);
  std::uniform_real_distribution<float> across(-98.0f, 98.0f);
  for (std::size_t i = 0; map.size() < boxes; ++i) {
    const float yaw = i % 3 == 0 ? static_cast<float>(i % 80) : 0.0f;
    map.push_back({Vec3(across(random), 0.75f, across(random)), Vec3(1.5f), yaw});
  }
  return map;
}

void BM_BakeCrowdedMap(benchmark::State& state) {
  const std::vector<NavBox> boxes = CrowdedMap(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    NavigationWorld world;
    std::string error;
    benchmark::DoNotOptimize(world.Bake(boxes, NavBakeSettings{}, error));
  }
}
BENCHMARK(BM_BakeCrowdedMap)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(static_cast<std::int64_t>(kMaxMapBoxes));

// Mission 30's scene in a fresh runtime (map, level, navigation, its group, the interface): with
// nothing kept, as the first run ever; with the mesh kept in the cache folder by an earlier run,
// as every run after it; and its reload ("Replay") in the same runtime.
struct MissionRuntime {
  HeadlessRuntime runtime;
  explicit MissionRuntime(const std::filesystem::path& cache = {})
      : runtime(RuntimeOptions{.prefsPath = ":memory:", .navigationCache = cache.string()}) {
    AddGameScenes(runtime.engine());
    Progress(runtime.prefs()).SetLevelId(30);
  }
  void Load() {
    runtime.engine().Shutdown();
    runtime.engine().LoadScene(runtime.engine().FindScene("mission"));
  }
};

void LoadMissions(benchmark::State& state, const std::filesystem::path& cache) {
  RegisterGameClasses();
  MapBoxes();
  for (auto _ : state) {
    state.PauseTiming();
    auto mission = std::make_unique<MissionRuntime>(cache);
    state.ResumeTiming();
    mission->Load();
    state.PauseTiming();
    mission.reset();
    state.ResumeTiming();
  }
}

void BM_LoadMission30(benchmark::State& state) {
  LoadMissions(state, {});
}
BENCHMARK(BM_LoadMission30)->Unit(benchmark::kMillisecond);

void BM_LoadMission30Cached(benchmark::State& state) {
  const std::filesystem::path cache =
      std::filesystem::temp_directory_path() / ("fieldops-bench-cache-" + std::to_string(getpid()));
  MissionRuntime(cache).Load();  // the run before, which baked and kept the mesh
  LoadMissions(state, cache);
  std::filesystem::remove_all(cache);
}
BENCHMARK(BM_LoadMission30Cached)->Unit(benchmark::kMillisecond);

void BM_ReloadMission30(benchmark::State& state) {
  RegisterGameClasses();
  MissionRuntime mission;
  mission.Load();
  for (auto _ : state)
    mission.Load();
}
BENCHMARK(BM_ReloadMission30)->Unit(benchmark::kMillisecond);

// From the middle of the map to points all over it. Detour's own: the two ends found on the
// mesh, the polygon path and its corners, on the same mesh with the same filter.
constexpr Vec3 kCentre(2.0f, 0.0f, -2.0f);

void BM_PathDetour(benchmark::State& state) {
  MapMesh& map = SharedMesh();
  NavigationBackend& backend = map.world.backend();
  std::unique_ptr<dtNavMeshQuery, decltype(&dtFreeNavMeshQuery)> query(dtAllocNavMeshQuery(),
                                                                       dtFreeNavMeshQuery);
  query->init(backend.mesh(), 2048);
  std::vector<dtPolyRef> polys(NavigationBackend::kMaxPathPolys);
  std::vector<float> straight(polys.size() * 3);
  std::size_t i = 0;
  for (auto _ : state) {
    const Vec3& goal = map.points[i++ % map.points.size()];
    dtPolyRef start_ref = 0, goal_ref = 0;
    float start[3], end[3];
    query->findNearestPoly(&kCentre.x, kReach, &backend.filter(), &start_ref, start);
    query->findNearestPoly(&goal.x, kReach, &backend.filter(), &goal_ref, end);
    int count = 0, points = 0;
    query->findPath(start_ref, goal_ref, start, end, &backend.filter(), polys.data(), &count,
                    static_cast<int>(polys.size()));
    query->findStraightPath(start, end, polys.data(), count, straight.data(), nullptr, nullptr,
                            &points, static_cast<int>(polys.size()));
    benchmark::DoNotOptimize(points);
  }
}
BENCHMARK(BM_PathDetour);

void BM_PathWorld(benchmark::State& state) {
  MapMesh& map = SharedMesh();
  std::vector<Vec3> corners;
  corners.reserve(NavigationBackend::kMaxPathPolys);
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        map.world.CalculatePath(kCentre, map.points[i++ % map.points.size()], corners));
}
BENCHMARK(BM_PathWorld);

// One agent at the centre asked for each goal in turn: the order, the step that answers it
// (time standing still, so the agent stays put) and the length of the path it got.
void BM_PathAgent(benchmark::State& state) {
  MapMesh& map = SharedMesh();
  Engine engine;
  engine.services().navigation = &map.world;
  NavAgent* agent = nullptr;
  engine.AddScene("bench", [&](Scene& scene) {
    GameObject& object = scene.CreateObject("Agent");
    object.transform().setLocalPosition(kCentre);
    agent = &object.AddComponent<NavAgent>();
  });
  std::string error;
  map.world.Bake(MapBoxes(), NavBakeSettings{}, error);
  engine.LoadScene(0);
  std::size_t i = 0;
  for (auto _ : state) {
    agent->SetDestination(map.points[i++ % map.points.size()]);
    map.world.StepPhysics(engine, 0.0f);
    benchmark::DoNotOptimize(agent->remainingDistance());
  }
  engine.Shutdown();
}
BENCHMARK(BM_PathAgent);

// A thousand agents on the map, each patrolling to and fro between two points of it (far apart
// as often as not). Every 0.3 s (one agent in 18 each frame) an agent is given its order again,
// to a point a little off the last one, as when chasing someone who moves, so that each order is
// a path query; and it casts its eye ray (every hit, against the layers soldiers look through)
// towards that point. Each order goes on along its path, so that the crowd stays spread as
// patrols are: agents sent somewhere new every 0.3 s never get there and all drift to the middle
// of the map, ever more crowded the longer the benchmark runs.
constexpr int kCrowd = 1000;
constexpr LayerMask kSightLayers =
    LayerBit(0) | LayerBit(10) | LayerBit(11) | LayerBit(13) | LayerBit(20);
constexpr float kEyeHeight = 1.6f;
constexpr float kAimHeight = 0.45f;
constexpr float kArrived = 1.5f;

// The map's boxes as colliders in a physics world, for the eye rays.
struct MapColliders {
  PhysicsWorld world;
  Engine engine;
  MapColliders() {
    engine.services().physics = &world;
    engine.AddSystem(world);
    engine.AddScene("map", [](Scene& scene) {
      const LevelData& level = MissionMap();
      BuildLevelGeometry(scene, level, MaterialsOf(level));
    });
    engine.LoadScene(0);
    engine.RunFrame();
  }
  ~MapColliders() {
    engine.Shutdown();
    engine.RemoveSystem(world);
  }
};

class Patrols {
 public:
  explicit Patrols(const MapMesh& map) : map_(map), legs_(kCrowd, 1) { hits_.reserve(64); }

  Vec3 Start(int agent) const { return Point(agent, 0); }

  // The orders of this frame: `position(k)` is where agent k stands, `order(k, goal)` sends it.
  template <class Position, class Order>
  void Frame(const PhysicsWorld& physics, Position&& position, Order&& order) {
    for (int k = frame_ % kFramesPerOrder; k < kCrowd; k += kFramesPerOrder) {
      const Vec3 at = position(k);
      int& leg = legs_[static_cast<std::size_t>(k)];
      if (glm::distance(at, Point(k, leg)) < kArrived) leg = 1 - leg;
      // Half a metre off the patrol point, a little further round each time.
      const float turn = static_cast<float>(orders_++) * 0.7f;
      const Vec3 goal = Point(k, leg) + Vec3(std::cos(turn), 0.0f, std::sin(turn)) * 0.5f;
      order(k, goal);
      const Vec3 eye = at + Vec3(0.0f, kEyeHeight, 0.0f);
      const Vec3 sight = goal + Vec3(0.0f, kAimHeight, 0.0f) - eye;
      const float length = glm::length(sight);
      if (length > 0.0f) {
        benchmark::DoNotOptimize(
            physics.RaycastAll(eye, sight / length, length, hits_, kSightLayers));
      }
    }
    ++frame_;
  }

 private:
  Vec3 Point(int agent, int leg) const {
    return map_.points[static_cast<std::size_t>(agent + leg * kCrowd)];
  }

  const MapMesh& map_;
  std::vector<int> legs_;
  std::vector<RayHit> hits_;
  int frame_ = 0;
  std::uint32_t orders_ = 0;
};

void BM_NavigationStep(benchmark::State& state) {
  MapMesh& map = SharedMesh();
  MapColliders colliders;
  Patrols patrols(map);
  Engine engine;
  engine.services().navigation = &map.world;
  std::vector<NavAgent*> agents;
  engine.AddScene("bench", [&](Scene& scene) {
    for (int k = 0; k < kCrowd; ++k) {
      GameObject& object = scene.CreateObject("Agent");
      object.transform().setLocalPosition(patrols.Start(k));
      agents.push_back(&object.AddComponent<NavAgent>());
    }
  });
  std::string error;
  map.world.Bake(MapBoxes(), NavBakeSettings{}, error);
  engine.LoadScene(0);
  const auto step = [&] {
    patrols.Frame(
        colliders.world,
        [&](int k) { return agents[static_cast<std::size_t>(k)]->transform().position(); },
        [&](int k, const Vec3& goal) {
          agents[static_cast<std::size_t>(k)]->SetDestination(goal);
        });
    map.world.StepPhysics(engine, kFrame);
  };
  for (int i = 0; i < 120; ++i)
    step();  // every agent under way
  for (auto _ : state)
    step();
  engine.Shutdown();
  state.SetItemsProcessed(state.iterations() * kCrowd);
}
BENCHMARK(BM_NavigationStep)->Unit(benchmark::kMillisecond);

// The same patrols in Detour's own crowd, the paths planned by its request queue, with the
// settings our agents walk with.
void BM_NavigationStepDetourCrowd(benchmark::State& state) {
  MapMesh& map = SharedMesh();
  MapColliders colliders;
  Patrols patrols(map);
  NavigationBackend& backend = map.world.backend();
  std::unique_ptr<dtCrowd, decltype(&dtFreeCrowd)> crowd(dtAllocCrowd(), dtFreeCrowd);
  crowd->init(kCrowd, 1.6f, const_cast<dtNavMesh*>(backend.mesh()));
  dtNavMeshQuery* query = const_cast<dtNavMeshQuery*>(crowd->getNavMeshQuery());
  dtCrowdAgentParams params{};
  params.radius = 0.4f;
  params.height = 1.8f;
  params.maxAcceleration = 8.0f;
  params.maxSpeed = 3.5f;
  params.collisionQueryRange = params.radius * 8.0f;
  params.pathOptimizationRange = params.radius * 30.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE;
  for (int k = 0; k < kCrowd; ++k) {
    const Vec3 start = patrols.Start(k);
    crowd->addAgent(&start.x, &params);
  }
  const auto step = [&] {
    patrols.Frame(
        colliders.world, [&](int k) { return ToVec(crowd->getAgent(k)->npos); },
        [&](int k, const Vec3& goal) {
          dtPolyRef ref = 0;
          float nearest[3];
          query->findNearestPoly(&goal.x, kReach, &backend.filter(), &ref, nearest);
          crowd->requestMoveTarget(k, ref, nearest);
        });
    crowd->update(kFrame, nullptr);
  };
  for (int i = 0; i < 120; ++i)
    step();
  for (auto _ : state)
    step();
  state.SetItemsProcessed(state.iterations() * kCrowd);
}
BENCHMARK(BM_NavigationStepDetourCrowd)->Unit(benchmark::kMillisecond);

// The yardstick: the workload another engine's navigation step was timed on (its figures in the
// README), as our agents do it. The map of bench/data/navigation_yardstick_map.json (220 m of
// ground, four walls, 32 buildings, 39 crates, and 4,096 points on the ground), a mesh baked at
// 0.3 m cells for agents 0.6 m wide (radius), 2 m tall, climbing 0.9 m; N agents at random points
// (seed 42), each, staggered by its number modulo 18, asking every 18 frames for a path to a
// random point and casting a first-hit ray from its eye (1.6 m) to the player's aim point (1 m
// above the origin); every frame they walk their paths at 4 m/s (at once: no acceleration to
// speak of) and set their placements. The yardstick's agents went through one another; ours do so
// with avoid:0 (avoidOthers off), and with avoid:1 steer round each other as well, which is more
// work than the yardstick did. One iteration is one frame; 600 frames after 60 of warm-up, and the
// worst frame by the thread's processor time.
struct YardstickMap {
  std::vector<NavBox> boxes;
  std::vector<Vec3> points;
  Vec3 aim{0.0f};
  float eye = 0.0f;
};

const YardstickMap& Yardstick() {
  static const YardstickMap map = [] {
    YardstickMap loaded;
    std::ifstream in(FIELDOPS_BENCH_DATA "/navigation_yardstick_map.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const std::optional<nlohmann::json> root = ParseJsonDocument(text.str(), error);
    if (!root) std::abort();
    const auto vec = [](const nlohmann::json& v) {
      return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    };
    const nlohmann::json& ground = (*root)["ground"];
    loaded.boxes.push_back({vec(ground["center"]), vec(ground["size"]), 0.0f});
    for (const nlohmann::json& box : (*root)["boxes"])
      loaded.boxes.push_back({vec(box["center"]), vec(box["size"]), 0.0f});
    for (const nlohmann::json& point : (*root)["walkable_samples"])
      loaded.points.push_back(vec(point));
    loaded.aim =
        vec((*root)["player"]) + Vec3(0.0f, (*root)["player_aim_height"].get<float>(), 0.0f);
    loaded.eye = (*root)["agent_eye_height"].get<float>();
    return loaded;
  }();
  return map;
}

std::int64_t ThreadNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void BM_Yardstick(benchmark::State& state) {
  const YardstickMap& map = Yardstick();
  const int agents_wanted = static_cast<int>(state.range(0));
  const bool avoid = state.range(1) != 0;
  NavigationWorld navigation;
  PhysicsWorld physics;
  Engine engine;
  engine.services().navigation = &navigation;
  engine.services().physics = &physics;
  engine.AddSystem(navigation);
  engine.AddSystem(physics);
  std::mt19937 random(42);
  std::uniform_int_distribution<std::size_t> any_point(0, map.points.size() - 1);
  std::vector<NavAgent*> agents;
  engine.AddScene("yardstick", [&](Scene& scene) {
    NavBakeSettings settings;
    settings.cellSize = 0.3f;
    settings.cellHeight = 0.2f;
    settings.agentRadius = 0.6f;
    settings.agentHeight = 2.0f;
    settings.agentMaxClimb = 0.9f;
    std::string error;
    if (!navigation.Bake(map.boxes, settings, error)) std::abort();
    for (const NavBox& box : map.boxes) {
      GameObject& object = scene.CreateObject("Box");
      object.transform().setLocalPosition(box.centre);
      object.AddComponent<BoxCollider>().size = box.size;
    }
    for (int k = 0; k < agents_wanted; ++k) {
      GameObject& object = scene.CreateObject("Agent");
      object.transform().setLocalPosition(map.points[any_point(random)]);
      NavAgent& agent = object.AddComponent<NavAgent>();
      agent.radius = 0.6f;
      agent.height = 2.0f;
      agent.speed = 4.0f;
      agent.acceleration = 1000.0f;
      agent.avoidOthers = avoid;
      agents.push_back(&agent);
    }
  });
  engine.LoadScene(0);
  int frame = 0;
  long blocked = 0;
  const auto step = [&] {
    for (int k = frame % kFramesPerOrder; k < agents_wanted; k += kFramesPerOrder) {
      NavAgent& agent = *agents[static_cast<std::size_t>(k)];
      agent.SetDestination(map.points[any_point(random)]);
      const Vec3 eye = agent.transform().position() + Vec3(0.0f, map.eye, 0.0f);
      const Vec3 sight = map.aim - eye;
      blocked += physics.Raycast(eye, sight, glm::length(sight)) ? 1 : 0;
    }
    navigation.StepPhysics(engine, kFrame);
    ++frame;
  };
  for (int i = 0; i < 60; ++i)
    step();
  std::int64_t worst = 0;
  for (auto _ : state) {
    const std::int64_t began = ThreadNanoseconds();
    step();
    worst = std::max(worst, ThreadNanoseconds() - began);
  }
  engine.Shutdown();
  engine.RemoveSystem(physics);
  engine.RemoveSystem(navigation);
  state.counters["worst_frame_ms"] = static_cast<double>(worst) / 1e6;
  state.counters["rays_blocked"] = static_cast<double>(blocked);
}
BENCHMARK(BM_Yardstick)
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"agents", "avoid"})
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->Iterations(600)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace fo
