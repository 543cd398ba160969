// Navigation on the mission map: what loading a mission costs (the bake of the map's boxes, cold
// and kept, and the whole mission-30 scene), a path query through our world and our agent set
// against Detour's own on the same mesh, and the navigation step of a thousand agents that each
// re-plan every 0.3 s, set against Detour's own crowd doing the same.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "app/GameSetup.h"
#include "app/LevelData.h"
#include "app/MissionWorld.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationBackend.h"
#include "progress/Progress.h"

namespace fo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerOrder = 18;  // 0.3 s at 60 frames a second
constexpr float kReach[3] = {1.0f, 2.0f, 1.0f};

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

// Mission 30's scene in a fresh runtime (map, level, navigation, its group, the interface), and
// its reload ("Replay") in the same runtime.
struct MissionRuntime {
  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:"}};
  MissionRuntime() {
    AddGameScenes(runtime.engine());
    Progress(runtime.prefs()).SetLevelId(30);
  }
  void Load() {
    runtime.engine().Shutdown();
    runtime.engine().LoadScene(runtime.engine().FindScene("mission"));
  }
};

void BM_LoadMission30(benchmark::State& state) {
  RegisterGameClasses();
  MapBoxes();
  for (auto _ : state) {
    state.PauseTiming();
    auto mission = std::make_unique<MissionRuntime>();
    state.ResumeTiming();
    mission->Load();
    state.PauseTiming();
    mission.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadMission30)->Unit(benchmark::kMillisecond);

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

// A thousand agents spread over the map, each sent to a new point of it every 0.3 s (one in 18
// each frame) and walking its path every frame.
constexpr int kCrowd = 1000;

void BM_NavigationStep(benchmark::State& state) {
  MapMesh& map = SharedMesh();
  Engine engine;
  engine.services().navigation = &map.world;
  std::vector<NavAgent*> agents;
  engine.AddScene("bench", [&](Scene& scene) {
    for (int k = 0; k < kCrowd; ++k) {
      GameObject& object = scene.CreateObject("Agent");
      object.transform().setLocalPosition(map.points[static_cast<std::size_t>(k)]);
      agents.push_back(&object.AddComponent<NavAgent>());
    }
  });
  std::string error;
  map.world.Bake(MapBoxes(), NavBakeSettings{}, error);
  engine.LoadScene(0);
  std::size_t next_point = kCrowd;
  int frame = 0;
  const auto step = [&] {
    for (std::size_t k = static_cast<std::size_t>(frame % kFramesPerOrder); k < agents.size();
         k += kFramesPerOrder) {
      agents[k]->SetDestination(map.points[next_point++ % map.points.size()]);
    }
    map.world.StepPhysics(engine, kFrame);
    ++frame;
  };
  for (int i = 0; i < 120; ++i)
    step();  // every agent under way
  for (auto _ : state)
    step();
  engine.Shutdown();
  state.SetItemsProcessed(state.iterations() * kCrowd);
}
BENCHMARK(BM_NavigationStep)->Unit(benchmark::kMillisecond);

// The same crowd in Detour's own crowd, the paths planned by its request queue, with the
// settings our agents walk with.
void BM_NavigationStepDetourCrowd(benchmark::State& state) {
  MapMesh& map = SharedMesh();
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
  for (int k = 0; k < kCrowd; ++k)
    crowd->addAgent(&map.points[static_cast<std::size_t>(k)].x, &params);
  std::size_t next_point = kCrowd;
  int frame = 0;
  const auto step = [&] {
    for (int k = frame % kFramesPerOrder; k < kCrowd; k += kFramesPerOrder) {
      const Vec3& goal = map.points[next_point++ % map.points.size()];
      dtPolyRef ref = 0;
      float nearest[3];
      query->findNearestPoly(&goal.x, kReach, &backend.filter(), &ref, nearest);
      crowd->requestMoveTarget(k, ref, nearest);
    }
    crowd->update(kFrame, nullptr);
    ++frame;
  };
  for (int i = 0; i < 120; ++i)
    step();
  for (auto _ : state)
    step();
  state.SetItemsProcessed(state.iterations() * kCrowd);
}
BENCHMARK(BM_NavigationStepDetourCrowd)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fo
