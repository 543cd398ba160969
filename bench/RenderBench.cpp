// The renderer on mission 30 in the offscreen driver (Mesa's software rasteriser where there is
// no GPU): a whole frame at each graphics quality, waited for as the offscreen surface waits;
// the CPU time our code takes to draw the world and the interface, beside the heads-up display
// drawn alone; the wait from asking for the mission to its first frame drawn; and the start-up
// of the renderer itself and the painting of the map's textures before the first frame. With the
// draws and triangles each frame takes, and the heap allocations of a whole steady mission frame.
//
// Pin it to cores (taskset): a software rasteriser spreads a frame over the cores it may use.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "app/Art.h"
#include "app/GameSetup.h"
#include "app/LevelData.h"
#include "app/MissionWorld.h"
#include "app/SurfaceArt.h"
#include "platform/app/WindowRuntime.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Render.h"
#include "platform/ui/AllocationCounter.h"
#include "progress/Progress.h"

namespace fo {
namespace {

constexpr GraphicsQuality kQualities[] = {GraphicsQuality::Low, GraphicsQuality::Medium,
                                          GraphicsQuality::High};

double Seconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

// An offscreen runtime of 1280 x 720 with the game's scenes, none loaded yet.
std::unique_ptr<WindowRuntime> OpenOffscreen(GraphicsQuality quality) {
  RegisterGameClasses();
  RegisterRenderClasses();
  WindowSettings settings;
  settings.presentation = Presentation::kOffscreen;
  std::string error;
  auto opened = WindowRuntime::Open(
      RuntimeOptions{.prefsPath = ":memory:", .graphicsQuality = quality}, settings, error);
  if (!opened) return opened;
  RegisterGameArt(opened->base().sprites());
  EnableSurfaceArt();
  PaintMissionSurfaces();  // as the game does before its first frame
  AddGameScenes(opened->engine());
  return opened;
}

// One offscreen runtime in mission 30, shared by the frame benchmarks: opening a GL context and
// painting the textures is start-up, not a frame. Made after the start-up benchmarks, which
// open runtimes of their own (one GL context is current at a time).
WindowRuntime* Mission30() {
  static std::unique_ptr<WindowRuntime> runtime = [] {
    auto opened = OpenOffscreen(GraphicsQuality::High);
    if (!opened) return opened;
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

// From the menu's request for mission 30 to its first frame drawn: the scene built, the level
// batched, its textures uploaded with their mipmaps and the frame drawn and waited for. A new
// runtime each time, warmed by a few menu frames; the first of a process also uploads the
// surfaces' textures, which a run uploads once.
void BM_FirstMissionFrame(benchmark::State& state) {
  const GraphicsQuality quality = kQualities[state.range(0)];
  double first = -1.0;
  for (auto _ : state) {
    auto runtime = OpenOffscreen(quality);
    if (!runtime) {
      state.SkipWithError("no offscreen OpenGL on this machine");
      return;
    }
    Engine& engine = runtime->engine();
    engine.LoadScene(engine.FindScene("menu"));
    for (int i = 0; i < 3; ++i)
      engine.RunFrame();
    Progress(runtime->base().prefs()).SetLevelId(30);
    const auto start = std::chrono::steady_clock::now();
    engine.LoadScene(engine.FindScene("mission"));
    engine.RunFrame();  // the menu's last frame; the mission is built at its end
    engine.RunFrame();  // the mission's first
    const double took = Seconds(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(took);
    if (first < 0.0) first = took;
  }
  state.counters["first_of_process_s"] = first;
}
BENCHMARK(BM_FirstMissionFrame)
    ->DenseRange(0, 2)
    ->ArgName("low_medium_high")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Opening the offscreen runtime: the context, the renderer (its programs compiled and drawn once
// in every state, WorldRenderer.h) and the font's glyphs.
void BM_RendererStartUp(benchmark::State& state) {
  const GraphicsQuality quality = kQualities[state.range(0)];
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto runtime = OpenOffscreen(quality);
    const double took = Seconds(std::chrono::steady_clock::now() - start);
    if (!runtime) {
      state.SkipWithError("no offscreen OpenGL on this machine");
      return;
    }
    state.SetIterationTime(took);
  }
}
BENCHMARK(BM_RendererStartUp)
    ->DenseRange(0, 2)
    ->ArgName("low_medium_high")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Painting the textures of the mission map's materials, which a run with pictures does once
// before its first frame (PaintMissionSurfaces): timed here without the run's cache.
void BM_PaintMissionSurfaces(benchmark::State& state) {
  // Each texture and colour once, at the size SurfaceTexture paints them.
  std::set<std::pair<std::string, std::array<float, 4>>> surfaces;
  for (const LevelMaterial& material : MissionMap().materials) {
    const Vec4 c = material.color;
    if (!material.texture.empty()) surfaces.insert({material.texture, {c.x, c.y, c.z, c.w}});
  }
  for (auto _ : state) {
    for (const auto& [name, colour] : surfaces) {
      benchmark::DoNotOptimize(
          PaintSurface(name, Vec4(colour[0], colour[1], colour[2], colour[3]), 512));
    }
  }
  state.counters["textures"] = static_cast<double>(surfaces.size());
}
BENCHMARK(BM_PaintMissionSurfaces)->Iterations(2)->Unit(benchmark::kMillisecond);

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

// A whole frame as the game runs it (updates, physics, the draws and the wait for them) at a
// graphics quality, chosen as the settings would choose it: wished, then applied between
// frames. Real time, the rasteriser's threads included.
void BM_MissionFrame(benchmark::State& state) {
  WindowRuntime* runtime = Mission30();
  if (runtime == nullptr) {
    state.SkipWithError("no offscreen OpenGL on this machine");
    return;
  }
  runtime->base().app().setGraphicsQualityWanted(kQualities[state.range(0)]);
  for (int i = 0; i < 10; ++i)
    runtime->engine().RunFrame();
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
BENCHMARK(BM_MissionFrame)
    ->DenseRange(0, 2)
    ->ArgName("low_medium_high")
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Last: drawing no world empties the level batch, which the next world frame builds again.
void BM_HeadsUpDisplayAlone(benchmark::State& state) {
  DrawFrames(state, false);
}
BENCHMARK(BM_HeadsUpDisplayAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fo
