// The command line of the fieldops program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/render/GraphicsQuality.h"

namespace fo {

enum class DisplayMode { kWindow, kOffscreen, kHeadless };

struct LaunchOptions {
  DisplayMode display = DisplayMode::kWindow;
  std::string script;        // automation script to run, then exit with its result
  std::string scene;         // the scene to start in (default: the first, the boot scene)
  int mission = 0;           // 1..30: start in that mission, chosen as the level selection would
  std::string prefsPath;     // preference store file (default: the user's data directory)
  std::string settingsPath;  // settings file (default: the user's config directory)
  std::uint32_t seed = 1;
  double frameDuration = 1.0 / 60.0;  // seconds per frame in headless runs
  double seconds = -1.0;  // headless runs without a script: stop after this long (< 0: default)
  bool verbose = false;   // echo the platform log to standard error
  bool bot = false;       // the bot plays the run
  bool campaign = false;  // headless: the bot plays missions 1 to 30 on a scratch store
  std::string table;      // with campaign: the file the table of stars is written to
  std::optional<GraphicsQuality> quality;  // --quality: the whole run at it, whatever the settings
  std::string frameLog;  // a file to write each frame's wall time to, in milliseconds

  // The script's text, read once with its first line: a pipe (/dev/stdin) gives it only once.
  std::string scriptText;
};

// The project's version ("0.1"), as --version prints it after the program's name.
const char* ProgramVersion();

// Parses argv. Returns the options, or nothing when the program should exit with `exit_code`
// (help printed, or a bad argument reported).
std::optional<LaunchOptions> ParseCommandLine(int argc, char** argv, int& exit_code);

}  // namespace fo
