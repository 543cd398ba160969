// fieldops: the game's entry point. Parses the command line, builds the runtime (headless for
// now: the window arrives with its own driver), and either plays an automation script or runs
// the game.
#include <cstdio>
#include <iostream>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/HeadlessPlay.h"
#include "front_end/GameConfig.h"
#include "platform/app/AssetLocator.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/automation/Automation.h"

namespace {

int RunScript(fo::HeadlessRuntime& runtime, const fo::LaunchOptions& options, int first_scene) {
  fo::ScriptRunner runner(runtime.engine(), std::cout);
  fo::RegisterGameCommands(runner);
  fo::ScriptError error;
  auto script = fo::LoadScript(options.script, runner.Context(), error);
  if (!script) {
    std::fprintf(stderr, "%s\n", error.Message().c_str());
    return 2;
  }
  runtime.engine().LoadScene(first_scene);
  fo::ScriptOutcome outcome = runner.Run(*script);
  if (outcome.exitCode != 0) std::fprintf(stderr, "%s\n", outcome.message.c_str());
  return outcome.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  int exit_code = 0;
  auto options = fo::ParseCommandLine(argc, argv, exit_code);
  if (!options) return exit_code;
  std::string config_error;
  if (!fo::InstallGameConfigFrom(fo::AssetPath("config/game.json"), config_error)) {
    std::fprintf(stderr, "%s\n", config_error.c_str());
    return 2;
  }

  if (options->display != fo::DisplayMode::kHeadless) {
    std::fprintf(stderr, "fieldops: this build has no window yet; running headless\n");
  }

  fo::RegisterGameClasses();
  fo::HeadlessRuntime runtime(fo::RuntimeOptions{.prefsPath = options->prefsPath,
                                                 .seed = options->seed,
                                                 .frameDuration = options->frameDuration,
                                                 .echoLog = options->verbose});
  fo::AddGameScenes(runtime.engine());

  int first_scene = 0;
  if (!options->scene.empty()) {
    first_scene = runtime.engine().FindScene(options->scene);
    if (first_scene < 0) {
      std::fprintf(stderr, "fieldops: no scene named \"%s\" (boot, menu or mission)\n",
                   options->scene.c_str());
      return 2;
    }
  }
  if (!options->script.empty()) return RunScript(runtime, *options, first_scene);
  return fo::PlayHeadless(runtime, first_scene, options->seconds);
}
