// Everything a run without a window needs, wired together: the engine, the preference store,
// input, the silent audio device, sprites, navigation, physics and the application. Tests,
// automation scripts, bots and benchmarks all start from one of these; the window driver builds
// on it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdsService.h"
#include "platform/ads/VideoCover.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"

namespace fo {

class AudioSystem;
class DebugDrawFrames;
class InputSystem;
class Input;
class NavigationWorld;
class PhysicsWorld;
class PreferenceStore;
class SettingsFile;
class SilentAudioDevice;
class SpriteLibrary;

struct RuntimeOptions {
  std::string prefsPath;  // empty: the default place in the user's data directory
  // The settings file; empty for none, the settings lasting as long as the run (tests and
  // benchmarks never touch the player's own).
  std::string settingsPath{};
  std::string settingsHeader{};  // the comment a new settings file starts with
  std::uint32_t seed = 1;
  double frameDuration = 1.0 / 60.0;
  bool echoLog = false;  // copy platform log lines to standard error
  // A quality for the whole run, whatever the settings say (Application's override); the
  // window and offscreen drivers start their renderer with it.
  std::optional<GraphicsQuality> graphicsQuality = std::nullopt;
  // Where baked navigation meshes are kept between runs (NavigationWorld::DefaultCacheFolder()
  // for the game); empty: nowhere, so that tests and tools leave the user's cache alone.
  std::string navigationCache = {};
};

class HeadlessRuntime {
 public:
  explicit HeadlessRuntime(const RuntimeOptions& options);
  HeadlessRuntime(const HeadlessRuntime&) = delete;
  HeadlessRuntime& operator=(const HeadlessRuntime&) = delete;
  ~HeadlessRuntime();

  Engine& engine() { return engine_; }
  Application& app() { return app_; }
  PreferenceStore& prefs() { return *prefs_; }
  SettingsFile& settings() { return *settings_; }
  Input& input() { return *input_; }
  SpriteLibrary& sprites() { return *sprites_; }
  SilentAudioDevice& audio() { return *audio_; }
  AdsService& ads() { return *ads_; }
  PhysicsWorld& physics() { return *physics_; }
  NavigationWorld& navigation() { return *navigation_; }

  // Runs fixed-duration frames until the application quits or `seconds` of unscaled time have
  // passed (a negative value: until it quits). Calls `after_frame` after each frame.
  void RunFor(double seconds, const std::function<void()>& after_frame = {});

 private:
  Engine engine_;
  Application app_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<SettingsFile> settings_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<InputSystem> inputSystem_;
  std::unique_ptr<SilentAudioDevice> audio_;
  std::unique_ptr<AudioSystem> audioSystem_;
  std::unique_ptr<SpriteLibrary> sprites_;
  std::unique_ptr<AdsService> ads_;
  std::unique_ptr<VideoCover> videoCover_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<NavigationWorld> navigation_;
  std::unique_ptr<DebugDrawFrames> debugDrawFrames_;
};

}  // namespace fo
