#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace fo {

std::optional<LaunchOptions> ParseCommandLine(int argc, char** argv, int& exit_code) {
  LaunchOptions options;
  CLI::App cli{"Field Ops: a first-person shooter campaign of 30 missions.", "fieldops"};
  bool headless = false;
  bool offscreen = false;
  cli.add_flag("--headless", headless, "no window, no graphics, silent audio");
  cli.add_flag("--offscreen", offscreen, "render without a window (for screenshots)");
  cli.add_option("--script", options.script, "run an automation script, then exit with its result")
      ->check(CLI::ExistingFile);
  cli.add_option("--scene", options.scene, "start in this scene: boot, menu or mission");
  cli.add_option("--mission", options.mission,
                 "start in mission N (1 to 30), chosen as on the level selection")
      ->check(CLI::Range(1, 30));
  cli.add_option("--prefs", options.prefsPath, "the preference store file");
  cli.add_option("--seed", options.seed, "seed of the random generator, for repeatable runs");
  cli.add_option("--frame-dt", options.frameDuration, "seconds per frame in headless runs")
      ->check(CLI::Range(0.0001, 1.0));
  cli.add_option("--seconds", options.seconds,
                 "headless runs without a script: stop after this many seconds")
      ->check(CLI::NonNegativeNumber);
  cli.add_flag("--verbose", options.verbose, "copy the platform log to standard error");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    exit_code = cli.exit(error);
    if (exit_code != 0) exit_code = 2;
    return std::nullopt;
  }
  if (options.mission > 0 && !options.scene.empty() && options.scene != "mission") {
    std::fprintf(stderr, "fieldops: --mission starts in the mission scene, not in \"%s\"\n",
                 options.scene.c_str());
    exit_code = 2;
    return std::nullopt;
  }
  if (headless && offscreen) {
    std::fprintf(stderr, "fieldops: --headless and --offscreen exclude each other\n");
    exit_code = 2;
    return std::nullopt;
  }
  options.display = headless    ? DisplayMode::kHeadless
                    : offscreen ? DisplayMode::kOffscreen
                                : DisplayMode::kWindow;
  return options;
}

}  // namespace fo
