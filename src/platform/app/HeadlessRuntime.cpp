/*
 * Builds the parts of a run that needs no window and owns them for its lifetime. The constructor
 * makes the services, publishes raw pointers to them through the engine's Services, then registers
 * the systems with the engine. RunFor steps the engine frame by frame, and the destructor shuts it
 * down before the systems are unregistered and freed.
 */
#include "platform/app/HeadlessRuntime.h"

#include <filesystem>

#include "platform/app/Diagnostics.h"
#include "platform/audio/Audio.h"
#include "platform/config/SettingsFile.h"
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/DebugDraw.h"
#include "platform/ui/Ui.h"

namespace fo {

HeadlessRuntime::HeadlessRuntime(const RuntimeOptions& options)
    : engine_(EngineSettings{.frameDuration = options.frameDuration, .seed = options.seed}),
      app_(engine_.log()) {
  engine_.log().setEcho(options.echoLog);
  app_.setGraphicsQualityOverride(options.graphicsQuality);
  // Set up before the stores below are made, so that lines they log while opening also go to the
  // file. With neither a file nor a problem text, nothing is said.
  if (RunLog* file = Diagnostics::LogFile()) {
    engine_.log().setSink([file](std::string_view line) { file->Write(line); });
  } else if (!Diagnostics::LogFileProblem().empty()) {
    engine_.log().Write("log: not kept on disk: " + std::string(Diagnostics::LogFileProblem()));
  }
  const std::filesystem::path path = options.prefsPath.empty()
                                         ? DefaultPreferencePath()
                                         : std::filesystem::path(options.prefsPath);
  prefs_ = std::make_unique<PreferenceStore>(
      path, [this](std::string_view line) { engine_.log().Write(line); });
  settings_ =
      std::make_unique<SettingsFile>(options.settingsPath, options.settingsHeader,
                                     [this](std::string_view line) { engine_.log().Write(line); });
  input_ = std::make_unique<Input>();
  inputSystem_ = std::make_unique<InputSystem>(*input_);
  audio_ = std::make_unique<SilentAudioDevice>();
  audioSystem_ = std::make_unique<AudioSystem>(*audio_);
  sprites_ = std::make_unique<SpriteLibrary>();
  ads_ = std::make_unique<AdsService>(engine_.log());
  videoCover_ = std::make_unique<VideoCover>(*ads_);
  physics_ = std::make_unique<PhysicsWorld>();
  navigation_ = std::make_unique<NavigationWorld>();
  navigation_->setCacheFolder(options.navigationCache);
  debugDrawFrames_ = std::make_unique<DebugDrawFrames>();

  Services& services = engine_.services();
  services.prefs = prefs_.get();
  services.settings = settings_.get();
  services.input = input_.get();
  services.audio = audio_.get();
  services.app = &app_;
  services.sprites = sprites_.get();
  services.ads = ads_.get();
  services.physics = physics_.get();
  services.navigation = navigation_.get();
  engine_.AddSystem(*inputSystem_);
  engine_.AddSystem(*audioSystem_);
  engine_.AddSystem(*ads_);
  engine_.AddSystem(*videoCover_);
  // Agents move their nodes before the physics step, so bodies and colliders that follow those
  // nodes see this frame's positions.
  engine_.AddSystem(*navigation_);
  engine_.AddSystem(*physics_);
  engine_.AddSystem(*debugDrawFrames_);
}

HeadlessRuntime::~HeadlessRuntime() {
  // Shutdown runs while the systems and services still exist. The members are then destroyed in
  // reverse order of declaration, so engine_, declared first, goes last.
  engine_.Shutdown();
  engine_.RemoveSystem(*physics_);
  engine_.RemoveSystem(*navigation_);
  engine_.RemoveSystem(*debugDrawFrames_);
  engine_.RemoveSystem(*videoCover_);
  engine_.RemoveSystem(*ads_);
  engine_.RemoveSystem(*audioSystem_);
  engine_.RemoveSystem(*inputSystem_);
}

void HeadlessRuntime::RunFor(double seconds, const std::function<void()>& after_frame) {
  const double end = engine_.clock().unscaledTime + seconds;
  // The tolerance keeps rounding in the summed time from adding a frame: if 60 frames of a
  // one-second run add up to 0.9999999999, adding 1e-9 passes 1 and the loop ends. Zero seconds
  // runs no frame.
  while (!app_.quitRequested() && (seconds < 0.0 || engine_.clock().unscaledTime + 1e-9 < end)) {
    engine_.RunFrame();
    if (after_frame) after_frame();
  }
}

}  // namespace fo
