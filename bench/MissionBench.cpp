// Whole mission frames, headless: mission 30 (the largest group, fifteen enemies) with the player
// standing at his spawn point and the enemies where the mission put them. One iteration is one
// simulated second (60 frames); the rate counter reads as simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include "app/GameSetup.h"
#include "app/LevelData.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"

namespace fo {
namespace {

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
  runtime.engine().LoadScene(runtime.engine().FindScene("mission"));
  for (int i = 0; i < 120; ++i)
    runtime.engine().RunFrame();  // past the start, into steady state
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame)
      runtime.engine().RunFrame();
  }
  PlayerVitals::invulnerable = false;
  state.counters["simulated_s_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mission30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fo
