// fieldops: the game's entry point. Parses the command line, builds the runtime — a window
// when a display exists, SDL's offscreen surface with --offscreen, none with --headless — and
// either plays an automation script or runs the game. A window that cannot open (no display)
// falls back to a headless run with one line saying so; --offscreen that cannot render fails.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "app/Art.h"
#include "app/CampaignPlay.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/HeadlessPlay.h"
#include "app/LevelData.h"
#include "app/MissionWorld.h"
#include "app/SurfaceArt.h"
#include "bot/BotDriver.h"
#include "front_end/GameConfig.h"
#include "front_end/SettingsEffects.h"
#include "platform/app/AssetLocator.h"
#include "platform/app/Diagnostics.h"
#include "platform/app/FrameLog.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/app/WindowRuntime.h"
#include "platform/automation/Automation.h"
#include "platform/config/SettingsFile.h"
#include "platform/navigation/Navigation.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Render.h"
#include "progress/GameSettings.h"

namespace {

fo::RuntimeOptions RuntimeOptionsFrom(const fo::LaunchOptions& options) {
  fo::RuntimeOptions runtime;
  runtime.prefsPath = options.prefsPath;
  runtime.settingsPath =
      options.settingsPath.empty() ? fo::DefaultSettingsPath().string() : options.settingsPath;
  runtime.settingsHeader = fo::GameSettings::kHeader;
  runtime.seed = options.seed;
  runtime.frameDuration = options.frameDuration;
  runtime.echoLog = options.verbose;
  runtime.graphicsQuality = options.quality;
  runtime.navigationCache = fo::NavigationWorld::DefaultCacheFolder().string();
  return runtime;
}

// The settings file's problems are the player's to see: on standard error and in the log.
void StartSettings(fo::Engine& engine) {
  fo::StartSettings(engine.services(), [&engine](const std::string& problem) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    engine.log().Write("settings: " + problem);
  });
}

int RunScript(fo::Engine& engine, const fo::LaunchOptions& options, int first_scene,
              fo::WindowRuntime* window, fo::BotDriver& bot) {
  fo::ScriptRunner runner(engine, std::cout);
  fo::RegisterGameCommands(runner);
  fo::RegisterBotCommands(runner, bot);
  if (window != nullptr) window->RegisterCommands(runner);
  fo::ScriptError error;
  auto script = fo::ParseScript(options.scriptText, options.script, runner.Context(), error);
  if (!script) {
    std::fprintf(stderr, "%s\n", error.Message().c_str());
    return 2;
  }
  engine.LoadScene(first_scene);
  bot.SetPlaying(options.bot);
  fo::ScriptOutcome outcome = runner.Run(*script);
  if (outcome.exitCode != 0) std::fprintf(stderr, "%s\n", outcome.message.c_str());
  return outcome.exitCode;
}

// The scene to start in, or -1 after saying why there is none. --mission N first chooses the
// mission as the level selection would, then starts in the mission scene.
int FirstScene(fo::Engine& engine, const fo::LaunchOptions& options) {
  if (options.mission > 0) {
    fo::PreferenceStore* prefs = engine.services().prefs;
    if (prefs == nullptr || !fo::ChooseMission(options.mission, *prefs)) {
      std::fprintf(stderr, "fieldops: cannot choose mission %d\n", options.mission);
      return -1;
    }
    return engine.FindScene("mission");
  }
  if (options.scene.empty()) return 0;
  const int index = engine.FindScene(options.scene);
  if (index < 0) {
    std::fprintf(stderr, "fieldops: no scene named \"%s\" (boot, menu or mission)\n",
                 options.scene.c_str());
  }
  return index;
}

int RunWithPictures(std::unique_ptr<fo::WindowRuntime> window, const fo::LaunchOptions& options,
                    fo::FrameLog* frame_log) {
  if (frame_log != nullptr) window->engine().AddSystem(*frame_log);
  fo::RegisterGameArt(window->base().sprites());
  fo::EnableSurfaceArt();
  fo::PaintMissionSurfaces();
  fo::AddGameScenes(window->engine());
  StartSettings(window->engine());
  const int first_scene = FirstScene(window->engine(), options);
  if (first_scene < 0) return 2;
  // After the window's own systems: the bot's hands count over the window's events.
  fo::BotDriver bot(window->engine());
  if (!options.script.empty()) {
    return RunScript(window->engine(), options, first_scene, window.get(), bot);
  }
  window->engine().LoadScene(first_scene);
  bot.SetPlaying(options.bot);
#ifdef __EMSCRIPTEN__
  // The page reads the game as scripts do (read only): the browser test plays it by touch.
  static fo::ScriptRunner page_references(window->engine(), std::cout);
  fo::RegisterGameCommands(page_references);
  window->setPageReferences(page_references);
#endif
  window->Run(options.seconds);
  return 0;
}

int RunHeadless(const fo::LaunchOptions& options, fo::FrameLog* frame_log) {
  // Without a scene, a mission or a script a run is the demo, which is not the player's game: it
  // opens no preference file at all, not even an empty one; nor does the campaign.
  const bool demo =
      options.script.empty() && options.scene.empty() && options.mission == 0 && !options.campaign;
  fo::RuntimeOptions runtime_options = RuntimeOptionsFrom(options);
  if (demo || options.campaign) {
    runtime_options.prefsPath = ":memory:";
    runtime_options.settingsPath.clear();
  }
  fo::HeadlessRuntime runtime(runtime_options);
  if (frame_log != nullptr) runtime.engine().AddSystem(*frame_log);
  fo::AddGameScenes(runtime.engine());
  StartSettings(runtime.engine());
  fo::BotDriver bot(runtime.engine());
  if (options.campaign) return fo::PlayCampaign(runtime, bot, options.table);
  if (demo) return fo::PlayHeadless(runtime, bot, options.seconds);
  const int first_scene = FirstScene(runtime.engine(), options);
  if (first_scene < 0) return 2;
  if (!options.script.empty()) {
    return RunScript(runtime.engine(), options, first_scene, nullptr, bot);
  }
  bot.SetPlaying(options.bot);
  return fo::RunHeadlessScene(runtime, first_scene, options.mission > 0 ? "mission" : options.scene,
                              options.seconds);
}

// The run's status once the frame log is closed: a line that could not be written fails a run
// that succeeded otherwise.
int WithFrameLogClosed(int status, fo::FrameLog* frame_log) {
  std::string error;
  if (frame_log == nullptr || frame_log->Close(error)) return status;
  std::fprintf(stderr, "fieldops: %s\n", error.c_str());
  return status == 0 ? 1 : status;
}

int RunGame(int argc, char** argv) {
  int exit_code = 0;
  auto options = fo::ParseCommandLine(argc, argv, exit_code);
  if (!options) return exit_code;
  if (std::string looked; !fo::FindAssetDirectory(looked)) {
    std::fprintf(stderr,
                 "fieldops: the game's data files are in none of: %s (FIELDOPS_ASSETS=DIR "
                 "names another folder)\n",
                 looked.c_str());
    return 2;
  }
  std::string config_error;
  if (!fo::InstallGameConfigFrom(fo::AssetPath("config/game.json"), config_error)) {
    std::fprintf(stderr, "%s\n", config_error.c_str());
    return 2;
  }
  std::string map_error = fo::LoadMissionMap();
  if (map_error.empty()) {
    map_error = fo::CheckMissionMapNavigation(fo::NavigationWorld::DefaultCacheFolder());
  }
  if (!map_error.empty()) {
    std::fprintf(stderr, "%s\n", map_error.c_str());
    return 2;
  }

  std::unique_ptr<fo::FrameLog> frame_log;
  if (!options->frameLog.empty()) {
    std::string log_error;
    frame_log = fo::FrameLog::Open(options->frameLog, log_error);
    if (!frame_log) {
      std::fprintf(stderr, "fieldops: --frame-log: %s\n", log_error.c_str());
      return 2;
    }
  }

  fo::RegisterGameClasses();
  fo::RegisterRenderClasses();
  if (options->display == fo::DisplayMode::kHeadless) {
    return WithFrameLogClosed(RunHeadless(*options, frame_log.get()), frame_log.get());
  }

  fo::WindowSettings settings;
  settings.presentation = options->display == fo::DisplayMode::kOffscreen
                              ? fo::Presentation::kOffscreen
                              : fo::Presentation::kWindow;
  std::string error;
  auto window = fo::WindowRuntime::Open(RuntimeOptionsFrom(*options), settings, error);
  if (window) {
    return WithFrameLogClosed(RunWithPictures(std::move(window), *options, frame_log.get()),
                              frame_log.get());
  }
  if (options->display == fo::DisplayMode::kOffscreen) {
    std::fprintf(stderr, "fieldops: cannot render offscreen: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr, "fieldops: cannot open a window (%s); running headless\n", error.c_str());
  return WithFrameLogClosed(RunHeadless(*options, frame_log.get()), frame_log.get());
}

}  // namespace

int main(int argc, char** argv) {
  const fo::Diagnostics diagnostics("fieldops", fo::ProgramVersion(), argc, argv);
  return diagnostics.ExitStatus(RunGame(argc, argv));
}
