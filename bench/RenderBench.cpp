// The renderer's cost on a frame of mission 30 in the offscreen driver (Mesa's software
// rasteriser where there is no GPU): the CPU time our code takes to draw the world and the
// interface, not counting the wait for the rasteriser to finish, beside the heads-up display
// drawn alone; with the draws and triangles each takes, and the heap allocations of a whole
// steady mission frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Art.h"
#include "app/GameSetup.h"
#include "app/SurfaceArt.h"
#include "platform/app/WindowRuntime.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Render.h"
#include "platform/ui/AllocationCounter.h"
#include "progress/Progress.h"

namespace fo {
namespace {

// One offscreen runtime in mission 30, shared by the benchmarks: opening a GL context and
// painting the textures is start-up, not a frame.
WindowRuntime* Mission30() {
  static std::unique_ptr<WindowRuntime> runtime = [] {
    RegisterGameClasses();
    RegisterRenderClasses();
    WindowSettings settings;
    settings.presentation = Presentation::kOffscreen;
    std::string error;
    auto opened = WindowRuntime::Open(RuntimeOptions{.prefsPath = ":memory:"}, settings, error);
    if (!opened) return opened;
    RegisterGameArt(opened->base().sprites());
    EnableSurfaceArt();
    AddGameScenes(opened->engine());
    Progress(opened->base().prefs()).SetLevelId(30);
    opened->engine().LoadScene(opened->engine().FindScene("mission"));
    // Past start-up, the first batches and the mission's start sound, into steady state.
    for (int i = 0; i < 120; ++i)
      opened->engine().RunFrame();
    return opened;
  }();
  return runtime.get();
}

void Report(benchmark::State& state, const GlRenderer& renderer) {
  state.counters["draws"] = static_cast<double>(renderer.lastDrawCount());
  state.counters["triangles"] = static_cast<double>(renderer.worldStats().triangles);
}

// Draws the world of mission 30 (or, with `world` false, none) and its interface, timing our
// side of the draws and not the wait for the rasteriser.
void DrawFrames(benchmark::State& state, bool world) {
  WindowRuntime* runtime = Mission30();
  if (runtime == nullptr) {
    state.SkipWithError("no offscreen OpenGL on this machine");
    return;
  }
  GlRenderer& renderer = runtime->renderer();
  const Scene* scene = runtime->engine().scene();
  for (auto _ : state) {
    renderer.DrawWorld(world ? scene : nullptr, 1280, 720);
    renderer.DrawOverlays(scene);
    state.PauseTiming();
    renderer.Finish();
    state.ResumeTiming();
  }
  Report(state, renderer);
}

void BM_MissionWorldAndInterface(benchmark::State& state) {
  DrawFrames(state, true);
}
BENCHMARK(BM_MissionWorldAndInterface)->Unit(benchmark::kMillisecond);

// A whole frame as the game runs it (updates, physics, the draws and the wait for them).
void BM_MissionFrame(benchmark::State& state) {
  WindowRuntime* runtime = Mission30();
  if (runtime == nullptr) {
    state.SkipWithError("no offscreen OpenGL on this machine");
    return;
  }
  std::size_t allocations = 0;
  for (auto _ : state) {
    const testing::AllocationScope scope;
    runtime->engine().RunFrame();
    allocations += scope.count();
  }
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  Report(state, runtime->renderer());
}
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMillisecond);

// Last: drawing no world empties the level batch, which the next world frame builds again.
void BM_HeadsUpDisplayAlone(benchmark::State& state) {
  DrawFrames(state, false);
}
BENCHMARK(BM_HeadsUpDisplayAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fo
