/*
 * Turns the command line, together with the options in a script's first line, into one
 * LaunchOptions, or into a message on standard error and an exit status. Describe declares the
 * options to CLI11 for both sources, and each is parsed into a Typed of its own. Each source is
 * checked by itself first, so that a refusal can name where the bad value stands. Merged then
 * joins them, with the command line winning, and ParseCommandLine checks which options go together
 * before it fills in the result.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/automation/ScriptParser.h"
#include "platform/core/InputText.h"

namespace fo {
namespace {

// The bounds of --frame-dt. Its help text spells them out in words, so the two must change
// together.
constexpr double kMinFrameDuration = 0.0001;
constexpr double kMaxFrameDuration = 1.0;

// The options as typed. Numbers stay text until ReadNumber has checked them, so that every
// number is refused the same way, whether it comes from the command line or a script's first
// line; an empty text is an option not given.
struct Typed {
  bool headless = false;
  bool offscreen = false;
  bool verbose = false;
  bool bot = false;
  bool campaign = false;
  std::string table;
  std::string script;
  std::string scene;
  std::string mission;
  std::string prefsPath;
  std::string settingsPath;
  std::string seed;
  std::string frameDuration;
  std::string seconds;
  std::string quality;
  std::string frameLog;
};

// Binds each option to a field of `typed`, which must therefore outlive the parse. A script's
// header is described without --script, so a script that names another is refused as using an
// unknown option.
void Describe(CLI::App& cli, Typed& typed, bool script_option) {
  cli.add_flag("--headless", typed.headless, "no window, no graphics, silent audio");
  cli.add_flag("--offscreen", typed.offscreen, "render without a window (for screenshots)");
  if (script_option) {
    cli.add_option("--script", typed.script,
                   "run an automation script, then exit with its result; a first line "
                   "\"#! ARGS\" adds options (those given here win)")
        ->check(CLI::ExistingFile);
  }
  cli.add_option("--scene", typed.scene, "start in this scene: boot, menu or mission");
  cli.add_option("--mission", typed.mission,
                 "start in mission N (1 to 30), chosen as on the level selection")
      ->type_name("N");
  cli.add_option("--prefs", typed.prefsPath, "the preference store file");
  cli.add_option("--config", typed.settingsPath,
                 "the settings file (default: settings.conf in the user's config directory)")
      ->type_name("PATH");
  cli.add_option("--seed", typed.seed, "seed of the random generator, for repeatable runs")
      ->type_name("N");
  cli.add_option("--frame-dt", typed.frameDuration,
                 "seconds per frame in headless runs, between 0.0001 and 1")
      ->type_name("S");
  cli.add_option("--seconds", typed.seconds, "runs without a script: stop after this many seconds")
      ->type_name("S");
  // The word is checked during the parse, so ParseGraphicsQuality later gets only one of these
  // four.
  cli.add_option("--quality", typed.quality,
                 "graphics quality: low, medium, high or auto (low on a software rasteriser, "
                 "high on a GPU); the default is auto")
      ->type_name("LEVEL")
      ->check(CLI::IsMember({"low", "medium", "high", "auto"}));
  cli.add_option("--frame-log", typed.frameLog,
                 "write each frame's wall time in milliseconds to this file, one a line")
      ->type_name("FILE");
  cli.add_flag("--verbose", typed.verbose, "copy the platform log to standard error");
  cli.add_flag("--bot", typed.bot, "the bot plays the run, as a player would");
  cli.add_flag("--campaign", typed.campaign,
               "headless: the bot plays missions 1 to 30 in order on a scratch store and prints "
               "one line per mission; exit status 0 when every mission was won");
  cli.add_option("--table", typed.table,
                 "with --campaign: write the missions' star terms against the bot's results "
                 "to this file (Markdown)")
      ->type_name("FILE");
}

// The numbers of `typed` into `options`; false after printing `prefix` and the reason.
bool ReadNumbers(const Typed& typed, const std::string& prefix, LaunchOptions& options) {
  // Shared by all the checks: each one runs only while it is empty, so the first bad number is the
  // one reported. Options not given leave their field in `options` as it was.
  std::string error;
  if (!typed.mission.empty()) {
    const auto mission = ReadWholeNumber(typed.mission, 1, 30, "--mission", error);
    if (mission) options.mission = static_cast<int>(*mission);
  }
  if (error.empty() && !typed.seed.empty()) {
    // The upper bound is the largest 32-bit unsigned value, so the cast below loses nothing.
    const auto seed = ReadWholeNumber(typed.seed, 0, 4294967295LL, "--seed", error);
    if (seed) options.seed = static_cast<std::uint32_t>(*seed);
  }
  if (error.empty() && !typed.frameDuration.empty()) {
    const auto duration =
        ReadNumber(typed.frameDuration, kMinFrameDuration, kMaxFrameDuration, "--frame-dt", error);
    if (duration) options.frameDuration = *duration;
  }
  if (error.empty() && !typed.seconds.empty()) {
    const auto seconds = ReadNumber(typed.seconds, 0.0, kNoLimit, "--seconds", error);
    if (seconds) options.seconds = *seconds;
  }
  if (error.empty()) return true;
  std::fprintf(stderr, "%s%s\n", prefix.c_str(), error.c_str());
  return false;
}

// What the command line leaves open, taken from the script's first line. The display is one
// choice: a command line that names one takes none from the script.
Typed Merged(const Typed& given, const Typed& script) {
  // Campaign, table and script stay as the command line has them: ReadScriptHeader refuses the
  // first two, and the third is unknown there.
  Typed merged = given;
  // With --offscreen given and --headless in the script, the result is offscreen alone. Merging
  // the two flags one by one would set both, and ParseCommandLine would refuse the run.
  if (!given.headless && !given.offscreen) {
    merged.headless = script.headless;
    merged.offscreen = script.offscreen;
  }
  // A flag can only be switched on, so the command line cannot undo one that the script sets.
  merged.verbose = given.verbose || script.verbose;
  merged.bot = given.bot || script.bot;
  // A new text option has to be added to this list, or a script's value for it is silently
  // dropped.
  for (auto field : {&Typed::scene, &Typed::mission, &Typed::prefsPath, &Typed::settingsPath,
                     &Typed::seed, &Typed::frameDuration, &Typed::seconds, &Typed::quality,
                     &Typed::frameLog}) {
    if ((merged.*field).empty()) merged.*field = script.*field;
  }
  return merged;
}

// An empty store or settings path would leave them nowhere: refused rather than taken as not
// given.
bool PrefsPathNamed(const CLI::App& cli, const Typed& typed, const std::string& prefix) {
  // Checks --config as well as --prefs. It has to run on each source before merging, because only
  // that source's parser can still tell an empty path from one not given.
  for (const auto& [option, path] :
       {std::pair{"--prefs", &typed.prefsPath}, std::pair{"--config", &typed.settingsPath}}) {
    if (cli.get_option(option)->count() == 0 || !path->empty()) continue;
    std::fprintf(stderr, "%s%s needs the path of a file, got an empty one\n", prefix.c_str(),
                 option);
    return false;
  }
  return true;
}

// The options of the script's "#! ARGS" line (of `text`, the script as read), checked; false
// after saying what is wrong.
bool ReadScriptHeader(const std::string& path, const std::string& text, Typed& header) {
  const std::string prefix = path + ":1: ";
  std::string error;
  auto words = ScriptHeaderArguments(text, error);
  if (!words) {
    std::fprintf(stderr, "%s%s\n", prefix.c_str(), error.c_str());
    return false;
  }
  // An empty list means that the script adds no options, which is fine; a missing one, handled
  // above, is an error.
  if (words->empty()) return true;
  CLI::App cli{"", "fieldops"};
  Describe(cli, header, false);
  std::reverse(words->begin(), words->end());  // CLI11 takes a list last argument first
  try {
    cli.parse(*words);
  } catch (const CLI::ParseError& failure) {
    std::fprintf(stderr, "%s%s\n", prefix.c_str(), failure.what());
    return false;
  }
  if (header.campaign || !header.table.empty()) {
    std::fprintf(stderr,
                 "%s--campaign and --table cannot come from a script: the campaign is a run of "
                 "its own, without one\n",
                 prefix.c_str());
    return false;
  }
  if (!PrefsPathNamed(cli, header, prefix)) return false;
  // Thrown away: this pass only checks the numbers, so that a bad one is reported with the
  // script's path and line. The values are converted for good after merging.
  LaunchOptions numbers;
  return ReadNumbers(header, prefix, numbers);
}

}  // namespace

// The macro must expand to a string literal.
const char* ProgramVersion() {
  return FIELDOPS_VERSION;
}

// Sets exit_code on every path. An empty result means the program should end with that status: 0
// after --help or --version, 2 after a refusal.
std::optional<LaunchOptions> ParseCommandLine(int argc, char** argv, int& exit_code) {
  CLI::App cli{"Field Ops: a first-person shooter campaign of 30 missions.", "fieldops"};
  cli.set_version_flag("--version", std::string("fieldops ") + ProgramVersion(),
                       "print the program's version and exit");
  Typed given;
  Describe(cli, given, true);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 also reports --help and --version by throwing; exit prints the fitting text and
    // returns 0 for those. Its various error codes are all folded into 2.
    exit_code = cli.exit(error);
    if (exit_code != 0) exit_code = 2;
    return std::nullopt;
  }
  // Set once for all the refusals below; only the last lines turn it back to 0.
  exit_code = 2;
  LaunchOptions options;
  if (!ReadNumbers(given, "fieldops: ", options)) return std::nullopt;
  if (!PrefsPathNamed(cli, given, "fieldops: ")) return std::nullopt;
  Typed header;
  if (!given.script.empty()) {
    ScriptError unreadable;
    // The text stays in `options`, so the header checked here and the script passed on come from
    // the same reading.
    if (!ReadScriptText(given.script, options.scriptText, unreadable)) {
      std::fprintf(stderr, "%s\n", unreadable.Message().c_str());
      return std::nullopt;
    }
    if (!ReadScriptHeader(given.script, options.scriptText, header)) return std::nullopt;
  }
  // The combinations are checked on the merged options, so a clash between the two sources is
  // caught too: --mission 3 on the command line with --scene menu in the script is refused below.
  const Typed typed = Merged(given, header);
  // Merged takes the display from one source only, so both flags are set only when a single source
  // names both.
  if (typed.headless && typed.offscreen) {
    std::fprintf(stderr, "fieldops: --headless and --offscreen exclude each other\n");
    return std::nullopt;
  }
  if (typed.campaign && (typed.offscreen || !typed.script.empty() || !typed.scene.empty() ||
                         !typed.mission.empty())) {
    std::fprintf(stderr,
                 "fieldops: --campaign plays headless from the start, alone: not with "
                 "--offscreen, --script, --scene or --mission\n");
    return std::nullopt;
  }
  if (!typed.table.empty() && !typed.campaign) {
    std::fprintf(stderr, "fieldops: --table goes with --campaign\n");
    return std::nullopt;
  }
  if (!typed.mission.empty() && !typed.scene.empty() && typed.scene != "mission") {
    std::fprintf(stderr, "fieldops: --mission starts in the mission scene, not in \"%s\"\n",
                 typed.scene.c_str());
    return std::nullopt;
  }

  ReadNumbers(typed, "", options);  // every number in it has been checked above
  // A campaign is headless without saying so, and further down it switches the bot on as well.
  options.display = typed.headless || typed.campaign ? DisplayMode::kHeadless
                    : typed.offscreen                ? DisplayMode::kOffscreen
                                                     : DisplayMode::kWindow;
  options.script = typed.script;
  options.scene = typed.scene;
  options.prefsPath = typed.prefsPath;
  options.settingsPath = typed.settingsPath;
  options.verbose = typed.verbose;
  options.bot = typed.bot || typed.campaign;
  options.campaign = typed.campaign;
  options.table = typed.table;
  // Without --quality the field keeps the default it has in LaunchOptions.
  if (!typed.quality.empty()) options.quality = ParseGraphicsQuality(typed.quality);
  options.frameLog = typed.frameLog;
  exit_code = 0;
  return options;
}

}  // namespace fo
