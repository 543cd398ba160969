// Mission 30 as the bot plays it, headless, from the first frame of play to the result: every
// frame timed on its own, so that the run reports its median and its worst frame beside the
// simulated seconds per wall second (the frame that opens the result panel is left out: it is the
// result screen's); and the heap allocations of steady frames, once the fight is under way. Frames
// are timed twice: by the wall clock, and by the processor time the frame's thread used, which
// leaves out the moments a busy machine gave the core to another process. The bot carries what
// the campaign has bought by then (the SMG, and the first rifle) and is not invulnerable: the
// enemies fight back, and a run ends when one side is dead.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/GameSetup.h"
#include "app/LevelData.h"
#include "bot/BotDriver.h"
#include "mission_play/MissionPlay.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/ui/AllocationCounter.h"
#include "progress/Progress.h"

namespace fo {
namespace {

constexpr double kLongestRun = 180.0;  // simulated seconds: a run that takes longer is cut here
constexpr int kSmg = 4;

struct BotRun {
  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:"}};
  BotDriver bot{runtime.engine()};

  BotRun() {
    RegisterGameClasses();
    AddGameScenes(runtime.engine());
    Progress progress(runtime.prefs());
    progress.SetWeapon(1, Progress::kUnlocked);
    progress.SetWeapon(kSmg, Progress::kUnlocked);
    progress.SetWeaponId(kSmg);
    ChooseMission(30, runtime.prefs());
    BotDriver::playOn = false;
    bot.SetPlaying(true);
  }
  ~BotRun() { BotDriver::playOn = true; }

  // Loads the mission and runs its first frame, where everything starts (the mission's load, as
  // fieldops_navigation_bench's BM_LoadMission30 measures it, ends there).
  void Start() {
    Engine& engine = runtime.engine();
    engine.LoadScene(engine.FindScene("mission"));
    engine.RunFrame();  // the load, at the frame's end
    engine.RunFrame();  // every component's start
  }
  bool Over() {
    Engine& engine = runtime.engine();
    return director_ == nullptr || director_->ms || director_->mf ||
           engine.clock().timeSinceSceneLoad() > kLongestRun;
  }
  void FindDirector() { director_ = runtime.engine().scene()->FindComponent<LevelManager>(); }

  const LevelManager* director_ = nullptr;
};

double ThreadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

double Median(std::vector<double>& values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

void BM_Mission30ByTheBot(benchmark::State& state) {
  if (!LoadMissionMap().empty()) {
    state.SkipWithError("the mission map does not load");
    return;
  }
  BotRun run;
  std::vector<double> frames;
  std::vector<double> thread_frames;
  frames.reserve(static_cast<std::size_t>(kLongestRun * 60.0) * 8);
  thread_frames.reserve(frames.capacity());
  double simulated = 0.0;
  int wins = 0;
  for (auto _ : state) {
    state.PauseTiming();
    run.Start();
    run.FindDirector();
    const double start = run.runtime.engine().clock().time;
    state.ResumeTiming();
    while (!run.Over()) {
      const double thread_before = ThreadMicroseconds();
      const auto before = std::chrono::steady_clock::now();
      run.runtime.engine().RunFrame();
      frames.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before)
              .count());
      thread_frames.push_back(ThreadMicroseconds() - thread_before);
    }
    // The last frame opened the result panel: the result screen's frame, not the mission's.
    if (!frames.empty() && run.director_->ms) {
      frames.pop_back();
      thread_frames.pop_back();
    }
    simulated += run.runtime.engine().clock().time - start;
    wins += run.director_->ms ? 1 : 0;
  }
  auto worst = [](const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
  };
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["worst_frame_us"] = worst(frames);
  state.counters["median_frame_us"] = Median(frames);
  state.counters["worst_thread_us"] = worst(thread_frames);
  state.counters["median_thread_us"] = Median(thread_frames);
  state.counters["won"] = wins;
  state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mission30ByTheBot)->Unit(benchmark::kMillisecond)->Iterations(5);

// Steady frames: three seconds into the fight, a second of frames at a time, counting what they
// take from the heap (the goal is none).
void BM_Mission30SteadyFrameAllocations(benchmark::State& state) {
  if (!LoadMissionMap().empty()) {
    state.SkipWithError("the mission map does not load");
    return;
  }
  BotRun run;
  run.Start();
  run.FindDirector();
  run.runtime.RunFor(3.0);
  std::size_t allocations = 0;
  std::size_t frames = 0;
  for (auto _ : state) {
    if (run.Over()) {
      state.PauseTiming();
      run.Start();
      run.FindDirector();
      run.runtime.RunFor(3.0);
      state.ResumeTiming();
    }
    testing::AllocationScope scope;
    for (int frame = 0; frame < 60; ++frame)
      run.runtime.engine().RunFrame();
    allocations += scope.count();
    frames += 60;
  }
  state.counters["allocations_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_Mission30SteadyFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace fo
