/*
 * Lets the bot play from the first scene on and judges each mission from outside, by looking at
 * the engine once a frame. PlayCampaign loads scene 0, switches the bot on and runs frames with
 * CampaignWatch as the callback. The watch opens a result slot when a mission scene appears, fills
 * it when that mission is won or lost, and quits the application when the campaign is over or
 * stalls. Only then are the totals printed, the engine shut down and the optional table written
 * from the slots, which the watch keeps in its own memory.
 */
#include "app/CampaignPlay.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/MissionAutomation.h"
#include "bot/BotDriver.h"
#include "front_end/ShopWeapons.h"
#include "mission_play/MissionPlay.h"
#include "missions/MissionCatalogue.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "progress/Progress.h"

namespace fo {
namespace {

// Game time without a mission decided before the run gives up: more than the longest countdown
// (16:00) and the menus around it.
constexpr double kLongestMission = 20.0 * 60.0;

// One slot per mission, not per attempt: a replay overwrites all the outcome fields, while
// attempts keeps counting across scene loads.
struct MissionResult {
  bool played = false;
  bool won = false;
  int attempts = 0;
  std::string timeLeft;  // as the countdown showed it when the result came
  int secondsLeft = 0;
  std::string kills;
  int headshots = 0;
  int stars = 0;
  std::string_view weapon;  // the firearm the mission started with
};

std::string LabelText(const Ref<Text>& label) {
  return label ? label->text : std::string("?");
}

// Watches the run after every frame: which mission plays, how each attempt ends.
class CampaignWatch {
 public:
  explicit CampaignWatch(HeadlessRuntime& runtime) : runtime_(runtime) {}

  void AfterFrame() {
    Engine& engine = runtime_.engine();
    Scene* scene = engine.scene();
    if (scene == nullptr) return;
    // The serial, not the name, tells scenes apart, because a replayed mission loads a scene of
    // the same name and still has to count as a new attempt.
    if (scene->serial() != serial_) NewScene(*scene);
    const RunningMission& mission = lookup_.Of(*scene);
    const LevelManager* director = mission.director.get();
    // Once decided_ is set, the attempt is not judged again until the next scene clears it. The
    // stall check still runs on this path, so a bot stuck in a menu or on a result panel also ends
    // the run.
    if (director == nullptr || !director->started() || decided_) {
      GiveUpWhenStalled();
      return;
    }
    if (director->ms && success_ != nullptr && success_->gameObject().activeInHierarchy()) {
      // The frame after the panel opened: its stars are judged.
      if (++framesShown_ >= 2) Decide(*director, true);
    } else if (director->mf) {
      // A failed mission is recorded with 0 stars, so there is no panel to wait for and the first
      // frame that shows the failure decides it.
      Decide(*director, false);
    }
    GiveUpWhenStalled();
  }

  bool finished() const { return finished_; }
  const std::array<MissionResult, kLastMission>& results() const { return results_; }

 private:
  void NewScene(Scene& scene) {
    serial_ = scene.serial();
    decided_ = false;
    framesShown_ = 0;
    success_ = nullptr;
    // Other scenes only reset the per-scene state. They leave lastProgress_ alone, so time spent
    // in menus counts towards the stall limit.
    if (scene.name() != "mission") return;
    success_ = scene.FindComponent<SuccessMenu>();
    const Progress progress(runtime_.prefs());
    mission_ = progress.LevelId();
    // Level ids start at 1 and slots at 0, so mission 1 uses results_[0] and mission 30 uses
    // results_[29]. The id must lie within 1 to kLastMission, as the index is not checked here.
    MissionResult& result = results_[static_cast<std::size_t>(mission_ - 1)];
    ++result.attempts;
    const ShopWeapon* weapon = FindShopWeapon(progress.WeaponId());
    result.weapon = weapon != nullptr ? weapon->name : "?";
    // Starting a mission counts as progress, so each attempt gets the full kLongestMission to
    // reach a result.
    lastProgress_ = runtime_.engine().clock().time;
  }

  void Decide(const LevelManager& director, bool won) {
    decided_ = true;
    lastProgress_ = runtime_.engine().clock().time;
    MissionResult& result = results_[static_cast<std::size_t>(mission_ - 1)];
    const GameUI* ui = director.gameUI.get();
    result.played = true;
    result.won = won;
    result.timeLeft = ui != nullptr ? LabelText(ui->time) : "?";
    // Minutes and seconds become one number to compare with the star 3 term: 2:05 left gives 2 *
    // 60 + 5 = 125.
    result.secondsLeft = ui != nullptr ? ui->minutes * 60 + ui->seconds : 0;
    result.kills = ui != nullptr ? LabelText(ui->targets) : "?";
    result.headshots = LevelManager::headshotsCounter;
    result.stars = won && success_ != nullptr ? success_->starCounter : 0;
    // NewScene has already counted this attempt, so with kCampaignAttempts at 3 the third failure
    // is the last try.
    const bool last_try = !won && result.attempts >= kCampaignAttempts;
    // The weapon name is a string_view, which need not end in a null character, so its length is
    // passed as the precision.
    std::printf("mission %2d  %-6s  time left %-6s kills %-6s headshots %2d  stars %d  %-8.*s",
                mission_, won ? "won" : "failed", result.timeLeft.c_str(), result.kills.c_str(),
                result.headshots, result.stars, static_cast<int>(result.weapon.size()),
                result.weapon.data());
    if (result.attempts > 1 || !won) {
      std::printf("  (attempt %d of %d%s)", result.attempts, kCampaignAttempts,
                  won        ? ""
                  : last_try ? ", no more: the campaign ends here"
                             : ", replayed");
    }
    std::printf("\n");
    // Flushed per mission so that a long run shows its progress even when the output goes to a
    // pipe or file.
    std::fflush(stdout);
    if ((won && mission_ == kLastMission) || last_try) Finish();
  }

  // Measures game time, not wall time, so a slow machine does not trip it: the limit is 1200 s
  // since the last mission start or decision.
  void GiveUpWhenStalled() {
    if (finished_) return;
    if (runtime_.engine().clock().time > lastProgress_ + kLongestMission) {
      std::printf("the campaign stalled: no mission decided in %.0f s of play\n", kLongestMission);
      Finish();
    }
  }

  // Setting finished_ keeps the stall message from being printed again if more frames run after
  // the quit request.
  void Finish() {
    finished_ = true;
    runtime_.app().Quit();
  }

  HeadlessRuntime& runtime_;
  MissionLookup lookup_;
  std::uint64_t serial_ = 0;
  SuccessMenu* success_ = nullptr;
  int mission_ = 0;
  bool decided_ = false;
  int framesShown_ = 0;
  bool finished_ = false;
  double lastProgress_ = 0.0;
  std::array<MissionResult, kLastMission> results_{};
};

std::string Table(const std::array<MissionResult, kLastMission>& results) {
  std::string table =
      "| mission | enemies killed | star 2: headshots ≥ | bot's headshots | star 3: seconds left ≥ "
      "| bot's seconds left | stars |\n"
      "|---:|---:|---:|---:|---:|---:|---:|\n";
  char row[256];
  for (const MissionTerms& terms : AllMissions()) {
    const MissionResult& result = results[static_cast<std::size_t>(terms.number - 1)];
    if (!result.played) {
      std::snprintf(row, sizeof row, "| %d | not played | %d | | %d | | |\n", terms.number,
                    terms.headshots, terms.seconds);
    } else {
      // A tick needs a win as well as the term, and reaching the term exactly is enough: 5
      // headshots against a term of 5 earn it, but not in a failed mission.
      const char* met2 = result.won && result.headshots >= terms.headshots ? " ✓" : "";
      const char* met3 = result.won && result.secondsLeft >= terms.seconds ? " ✓" : "";
      std::snprintf(row, sizeof row, "| %d | %s%s | %d | %d%s | %d | %d%s | %d |\n", terms.number,
                    result.kills.c_str(), result.won ? "" : " (failed)", terms.headshots,
                    result.headshots, met2, terms.seconds, result.secondsLeft, met3, result.stars);
    }
    table += row;
  }
  return table;
}

}  // namespace

int PlayCampaign(HeadlessRuntime& runtime, BotDriver& bot, const std::string& tablePath) {
  Engine& engine = runtime.engine();
  std::printf(
      "Field Ops campaign: the bot plays missions 1 to %d in order on a scratch store, through "
      "the menus as a player does; a failed mission is played up to %d times.\n",
      kLastMission, kCampaignAttempts);
  std::fflush(stdout);
  const auto started = std::chrono::steady_clock::now();
  CampaignWatch watch(runtime);
  engine.LoadScene(0);
  bot.SetPlaying(true);
  // The run has no length of its own here; it is the watch's call to Quit that ends the campaign.
  runtime.RunFor(-1.0, [&] { watch.AfterFrame(); });
  bot.SetPlaying(false);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  int won = 0;
  int stars = 0;
  int headshots = 0;
  for (const MissionResult& result : watch.results()) {
    // Each slot holds the last attempt, so a mission failed once and then won counts as won, and
    // the headshots of the failed attempt are not in the total.
    won += result.won ? 1 : 0;
    stars += result.stars;
    headshots += result.headshots;
  }
  const Progress progress(runtime.prefs());
  std::printf(
      "campaign: %d of %d missions won, %d/90 stars, %d headshots, gold %d, cash %d; "
      "%.0f s of play in %.1f s\n",
      won, kLastMission, stars, headshots, progress.Gold(), progress.Cash(), engine.clock().time,
      wall);
  std::fflush(stdout);
  // Comes after the summary, which still reads the engine's clock and the preference store.
  engine.Shutdown();

  int status = won == kLastMission ? 0 : 1;
  if (!tablePath.empty()) {
    std::ofstream file(tablePath, std::ios::binary | std::ios::trunc);
    file << Table(watch.results()) << "\nThat run: " << won << " of " << kLastMission
         << " missions won, " << stars << "/90 stars, " << headshots << " headshot kills.\n";
    // A stream that failed to open ignores the writes and stays failed, so this one test covers
    // the opening too. A lost table makes the status 1 even when all missions were won.
    if (!file) {
      std::fprintf(stderr, "fieldops: cannot write the table to %s\n", tablePath.c_str());
      status = 1;
    }
  }
  return status;
}

}  // namespace fo
