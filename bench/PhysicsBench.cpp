// The physics world on the mission map. The sight ray with every hit (RaycastAll) is measured
// against Bullet's own rayTest with its AllHitsRayResultCallback on the same Bullet world, with
// the same rays, so the two read side by side; then the cost of a fixed step with bodies and a
// character about, and of one character move.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "app/LevelData.h"
#include "app/MissionWorld.h"
#include "platform/core/Core.h"
#include "platform/physics/PhysicsBackend.h"

namespace fo {
namespace {

// The mission map's level geometry in a running scene, and the sight rays of every enemy's
// first post towards every spawn point (eye height to the height NPCs aim at).
class MissionMapWorld {
 public:
  MissionMapWorld() {
    engine_.services().physics = &world_;
    engine_.AddSystem(world_);
    engine_.AddScene("map", [](Scene& scene) {
      const LevelData& level = MissionMap();
      BuildLevelGeometry(scene, level, MaterialsOf(level));
    });
    engine_.LoadScene(0);
    engine_.RunFrame();
    const LevelData& level = MissionMap();
    for (const LevelGroup& group : level.groups) {
      for (const LevelEnemy& enemy : group.enemies) {
        const Vec3 eye = enemy.route.front() + Vec3(0.0f, 1.6f, 0.0f);
        for (const LevelSpawnPoint& spawn : level.spawnPoints)
          rays_.push_back({eye, spawn.position + Vec3(0.0f, 0.45f, 0.0f)});
      }
    }
  }
  ~MissionMapWorld() {
    engine_.Shutdown();
    engine_.RemoveSystem(world_);
  }

  struct Ray {
    Vec3 from, to;
  };
  const std::vector<Ray>& rays() const { return rays_; }
  Engine& engine() { return engine_; }
  PhysicsWorld& world() { return world_; }
  btCollisionWorld& bullet() { return world_.backend().bulletWorld(); }

 private:
  PhysicsWorld world_;
  Engine engine_;
  std::vector<Ray> rays_;
};

void BM_RaycastAll_Ours(benchmark::State& state) {
  MissionMapWorld map;
  std::vector<RayHit> hits;
  std::size_t next = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    const auto& ray = map.rays()[next];
    next = (next + 1) % map.rays().size();
    found += map.world().RaycastAll(ray.from, ray.to - ray.from, glm::length(ray.to - ray.from),
                                    hits, kAllLayers);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits/ray"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastAll_Ours);

void BM_RaycastAll_Bullet(benchmark::State& state) {
  MissionMapWorld map;
  std::size_t next = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    const auto& ray = map.rays()[next];
    next = (next + 1) % map.rays().size();
    const btVector3 from(ray.from.x, ray.from.y, ray.from.z);
    const btVector3 to(ray.to.x, ray.to.y, ray.to.z);
    btCollisionWorld::AllHitsRayResultCallback callback(from, to);
    map.bullet().rayTest(from, to, callback);
    found += static_cast<std::size_t>(callback.m_collisionObjects.size());
    benchmark::DoNotOptimize(callback.m_hitFractions.size());
  }
  state.counters["hits/ray"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastAll_Bullet);

// A mission's load on the world: the map, 30 crates tumbling and coming to rest, 10 kinematic
// bodies walked about by code, a character walking; one frame of 1/60 s is one step.
void BM_PhysicsStep(benchmark::State& state) {
  MissionMapWorld map;
  Scene& scene = *map.engine().scene();
  for (int i = 0; i < 30; ++i) {
    GameObject& crate = scene.CreateObject("crate");
    crate.transform().setLocalPosition(
        {static_cast<float>(i % 6) * 3.0f - 8.0f, 2.0f + static_cast<float>(i / 6), -30.0f});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<RigidBody>();
  }
  std::vector<GameObject*> walkers;
  for (int i = 0; i < 10; ++i) {
    GameObject& walker = scene.CreateObject("walker");
    walker.AddComponent<CapsuleCollider>();
    walker.AddComponent<RigidBody>().isKinematic = true;
    walkers.push_back(&walker);
  }
  GameObject& player = scene.CreateObject("player");
  player.transform().setLocalPosition(MissionMap().spawnPoints.front().position);
  auto& character = player.AddComponent<CharacterController>();
  int frame = 0;
  const auto run_frame = [&] {
    const float t = static_cast<float>(frame++) / 60.0f;
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      const float angle = t * 0.5f + static_cast<float>(i);
      walkers[i]->transform().setLocalPosition(
          {std::cos(angle) * 20.0f, 1.0f, std::sin(angle) * 20.0f});
    }
    character.Move(Vec3(std::cos(t), -1.0f, std::sin(t)) * (4.0f / 60.0f));
    map.engine().RunFrame(1.0 / 60.0);
  };
  for (int i = 0; i < 600; ++i)
    run_frame();  // the crates at rest
  for (auto _ : state)
    run_frame();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep);

// One character move across the map's ground: a contact test and a few sweeps.
void BM_CharacterMove(benchmark::State& state) {
  MissionMapWorld map;
  GameObject& player = map.engine().scene()->CreateObject("player");
  const Vec3 start = MissionMap().spawnPoints.front().position;
  player.transform().setLocalPosition(start);
  auto& character = player.AddComponent<CharacterController>();
  map.engine().RunFrame();
  int frame = 0;
  for (auto _ : state) {
    const float t = static_cast<float>(frame++) / 60.0f;
    character.Move(Vec3(std::cos(t), -1.0f, std::sin(t)) * (4.0f / 60.0f));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterMove);

}  // namespace
}  // namespace fo
