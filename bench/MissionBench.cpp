// Whole mission frames, headless: mission 30 (the largest group) with the player standing at his
// spawn point and the enemies where the mission put them. One iteration is one simulated second
// (60 frames); the rate counter reads as simulated seconds per wall second. The mission is started
// afresh, off the clock, before its countdown could run out (a result freezes the game, and a
// frozen frame costs next to nothing).
#include <benchmark/benchmark.h>

#include "app/GameSetup.h"
#include "app/LevelData.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"

namespace fo {
namespace {

constexpr double kFreshMissionAfter = 600.0;  // seconds; every mission's countdown is longer

void StartMission(HeadlessRuntime& runtime) {
  Engine& engine = runtime.engine();
  engine.LoadScene(engine.FindScene("mission"));
  for (int i = 0; i < 120; ++i)
    engine.RunFrame();  // past the start, into steady state
}

void BM_Mission30(benchmark::State& state) {
  if (!LoadMissionMap().empty()) {
    state.SkipWithError("the mission map does not load");
    return;
  }
  RegisterGameClasses();
  HeadlessRuntime runtime(RuntimeOptions{.prefsPath = ":memory:"});
  AddGameScenes(runtime.engine());
  ChooseMission(30, runtime.prefs());
  PlayerVitals::invulnerable = true;  // the mission runs on, whatever the enemies do
  StartMission(runtime);
  Engine& engine = runtime.engine();
  for (auto _ : state) {
    if (engine.clock().timeSinceSceneLoad() > kFreshMissionAfter) {
      state.PauseTiming();
      StartMission(runtime);
      state.ResumeTiming();
    }
    for (int frame = 0; frame < 60; ++frame)
      engine.RunFrame();
  }
  PlayerVitals::invulnerable = false;
  if (engine.timeScale() != 1.0f) state.SkipWithError("the mission ended or paused meanwhile");
  state.counters["simulated_s_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mission30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fo
