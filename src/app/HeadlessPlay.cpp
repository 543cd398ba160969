/*
 * Runs the game without a window in two ways. PlayHeadless has the bot play mission 1 on a scratch
 * store, while HeadlessMission looks on after each frame, prints the progress and the result, and
 * then quits the application. RunHeadlessScene runs a given scene on the runtime's own store and
 * turns failed saves into its exit status. PlayHeadless lends the engine a store that lives on its
 * stack, so the former one must be back in place before it returns.
 */
#include "app/HeadlessPlay.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/MissionAutomation.h"
#include "bot/BotDriver.h"
#include "mission_play/MissionPlay.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "progress/Progress.h"

namespace fo {
namespace {

constexpr int kMission = 1;
constexpr double kAfterResult = 1.0;
// Mission 1's countdown and the panel's delay, with room to spare.
constexpr double kLongestRun = 2.0 * 60.0 + 10.0;

// A label that is not there prints as "?", so the line keeps its columns.
std::string LabelText(const Ref<Text>& label) {
  return label ? label->text : std::string("?");
}

class HeadlessMission {
 public:
  explicit HeadlessMission(Engine& engine) : engine_(engine) {}

  // After each frame: the once-a-second line, the result.
  void AfterFrame(Application& app) {
    Scene* scene = engine_.scene();
    if (scene == nullptr) return;
    const RunningMission& mission = lookup_.Of(*scene);
    if (!mission.director || !mission.director->started()) return;
    // The negative start value means "not started yet", so this is set once, on the first frame
    // that finds the director started.
    if (startedAt_ < 0.0) startedAt_ = engine_.clock().unscaledTime;
    // This comes before the check for a result, so a second that begins on the final frame still
    // gets its line, above the result.
    if (!finished_) PrintSecond(*mission.director);
    if (!finished_ && (mission.director->ms || mission.director->mf)) {
      finished_ = true;
      finishedAt_ = engine_.clock().unscaledTime;
      PrintResult(*mission.director);
    }
    // Tested on each later frame too: a result at clock time 42.5 quits on the first frame at or
    // after 43.5.
    if (finished_ && engine_.clock().unscaledTime >= finishedAt_ + kAfterResult) app.Quit();
  }

  bool finished() const { return finished_; }

 private:
  // Seconds of the mission so far, from its first frame (when the countdown starts).
  double MissionTime() const { return engine_.clock().unscaledTime - startedAt_; }
  // Frame times add up with rounding errors. The small term makes a sum such as 2.9999999999 count
  // as second 3, where floor alone would give 2 and print the line a frame late.
  long Second() const { return static_cast<long>(std::floor(MissionTime() + 1e-9)); }

  void PrintSecond(const LevelManager& director) {
    const long second = Second();
    // Frames within the same second print nothing more. A frame longer than a second skips the
    // seconds it passes over.
    if (second == lastSecond_) return;
    lastSecond_ = second;
    const GameUI* ui = director.gameUI.get();
    if (ui == nullptr) return;
    std::printf("%4lds  time %-6s kills %-6s health %-5s bot: %s\n", second,
                LabelText(ui->time).c_str(), LabelText(ui->targets).c_str(),
                LabelText(ui->healthText).c_str(), BotDriver::statusState.c_str());
  }

  void PrintResult(const LevelManager& director) const {
    const GameUI* ui = director.gameUI.get();
    const std::string time = ui != nullptr ? LabelText(ui->time) : "?";
    const std::string kills = ui != nullptr ? LabelText(ui->targets) : "?";
    std::printf("result: mission %d %s with %s on the clock, kills %s, headshots %d\n", kMission,
                director.ms ? "accomplished" : "failed", time.c_str(), kills.c_str(),
                LevelManager::headshotsCounter);
  }

  Engine& engine_;
  MissionLookup lookup_;  // what the run watches, found once in the mission scene
  // Below any real second, so that second 0 is printed too.
  long lastSecond_ = -1;
  double startedAt_ = -1.0;
  bool finished_ = false;
  // Has a meaning only once finished_ is true.
  double finishedAt_ = 0.0;
};

}  // namespace

int PlayHeadless(HeadlessRuntime& runtime, BotDriver& bot, double seconds) {
  Engine& engine = runtime.engine();
  PreferenceStore scratch(":memory:");
  Progress progress(scratch);
  progress.SetLevelId(kMission);
  // A first run's arsenal, as the main menu gives it: the first firearm, owned and equipped.
  progress.SetWeapon(1, Progress::kUnlocked);
  progress.SetWeaponId(1);
  PreferenceStore* saved = engine.services().prefs;
  // The swap comes before the scene is loaded, so what the mission reads from the engine's store
  // while loading is the level and weapon set above.
  engine.services().prefs = &scratch;

  engine.LoadScene(engine.FindScene("mission"));
  const std::string limit =
      seconds < 0.0 ? std::string() : " or after " + RealText(seconds) + " s (--seconds)";
  std::printf(
      "Field Ops, headless: mission %d, until a second after its result%s.\n"
      "The bot plays it, with the keys, mouse and buttons a player has.\n"
      "(A scratch store: saved progress is left as it is.)\n",
      kMission, limit.c_str());
  bot.SetPlaying(true);
  HeadlessMission mission(engine);
  // Without a limit from the caller the run may take 130 seconds, 2 * 60 + 10. AfterFrame normally
  // ends it earlier.
  const double run_for = seconds < 0.0 ? kLongestRun : seconds;
  runtime.RunFor(run_for, [&] { mission.AfterFrame(runtime.app()); });
  if (!mission.finished()) {
    std::printf("result: none yet, stopped after %s s, before the mission ended\n",
                RealText(run_for).c_str());
  }
  std::fflush(stdout);

  bot.SetPlaying(false);
  // Shut down while the scratch store is still in place: anything written to the engine's store
  // during the shutdown then stays out of the saved progress.
  engine.Shutdown();
  engine.services().prefs = saved;
  // A lost or unfinished mission also gives 0; the printed result line tells them apart.
  return 0;
}

int RunHeadlessScene(HeadlessRuntime& runtime, int scene, const std::string& name, double seconds) {
  const std::string limit = seconds < 0.0 ? std::string(" (Ctrl+C stops it)")
                                          : " or for " + RealText(seconds) + " s (--seconds)";
  std::printf("Field Ops, headless: the %s scene, until the game quits%s.\n", name.c_str(),
              limit.c_str());
  // The run may last until Ctrl+C, and buffered text could stay unseen until then or be lost.
  std::fflush(stdout);
  runtime.engine().LoadScene(scene);
  // A negative number is passed on as it is and means no time limit.
  runtime.RunFor(seconds);
  // Nobody sees the notice of a run without a window: the run ends saying so.
  const SaveStatus saving = runtime.prefs().saveStatus();
  // Read after the run, so that it covers saves made up to the last frame.
  if (saving.failedSaves == 0) return 0;
  std::fprintf(stderr, "fieldops: progress could not be saved: %s\n",
               std::string(saving.reason).c_str());
  return 1;
}

}  // namespace fo
