// Mission 30's fight, headless, as the native benchmark BM_Mission30Fighting (bench/NpcBench.cpp)
// plays it, for the same measure under Node on WebAssembly: the invulnerable player among the
// soldiers, two seconds of warm-up, then `fieldops_fight [SECONDS]` simulated seconds (default
// 600) timed by the wall clock. Prints the simulated seconds per wall second. Run it pinned to
// one core beside the native benchmark (README, Benchmarks).
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/GameSetup.h"
#include "app/LevelData.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"

int main(int argc, char** argv) {
  using namespace fo;
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
  if (seconds <= 0 || !LoadMissionMap().empty()) {
    std::fprintf(stderr, "usage: fieldops_fight [SECONDS > 0] (and a mission map that loads)\n");
    return 2;
  }
  RegisterGameClasses();
  HeadlessRuntime runtime(RuntimeOptions{.prefsPath = ":memory:"});
  Engine& engine = runtime.engine();
  AddGameScenes(engine);
  ChooseMission(30, runtime.prefs());
  PlayerVitals::invulnerable = true;
  engine.LoadScene(engine.FindScene("mission"));
  engine.RunFrame();
  const Vec3 among = MissionMap().groups[29].enemies[0].route[0] + Vec3(0.0f, 0.0f, 6.0f);
  engine.scene()->FindComponent<PlayerMotor>()->Place(among);
  for (int i = 0; i < 120; ++i)
    engine.RunFrame();
  const auto began = std::chrono::steady_clock::now();
  for (int frame = 0; frame < seconds * 60; ++frame)
    engine.RunFrame();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("mission 30 fighting: %d simulated seconds in %.2f s, %.0f simulated seconds a second\n",
              seconds, wall, seconds / wall);
  return 0;
}
