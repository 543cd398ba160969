// The engine: the scenes in their build order, the frame and its fixed order of work, the clock,
// the one random generator, the log and the platform services.
//
// The frame, in this order (kFrameOrder below is the one place it is written down):
//   input       time advances; systems read input
//   start       OnStart of enabled components that have not started
//   update      OnUpdate in hierarchy order
//   routines    timed routines whose wait is over
//   late update OnLateUpdate in hierarchy order
//   physics     systems step physics by the scaled frame duration
//   render      systems render, then OnPostRender hooks
//   removals    objects removed now or whose delay ran out
//   scene load  a requested load replaces the running scene
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/math/RandomGenerator.h"

namespace fo {

enum class FramePhase : std::uint8_t {
  kInput,
  kStart,
  kUpdate,
  kRoutines,
  kLateUpdate,
  kPhysics,
  kRender,
  kRemovals,
  kSceneLoad,
};

inline constexpr std::array<FramePhase, 9> kFrameOrder{
    FramePhase::kInput,    FramePhase::kStart,      FramePhase::kUpdate,
    FramePhase::kRoutines, FramePhase::kLateUpdate, FramePhase::kPhysics,
    FramePhase::kRender,   FramePhase::kRemovals,   FramePhase::kSceneLoad};

std::string_view FramePhaseName(FramePhase phase);

class Engine;

// A platform service that takes part in the frame (input, physics, audio, rendering).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame(Engine&) {}
  virtual void StepPhysics(Engine&, float /*scaled_dt*/) {}
  virtual void Render(Engine&) {}
  virtual void EndFrame(Engine&) {}
  // After the frame's last phase: its removals and a scene load are behind it.
  virtual void FrameEnded(Engine&) {}
  virtual void SceneLoaded(Engine&, Scene&) {}
  virtual void SceneUnloading(Engine&, Scene&) {}
  virtual void ApplicationPaused(Engine&, bool /*paused*/) {}
};

struct EngineSettings {
  double frameDuration = 1.0 / 60.0;  // used by RunFrame() without an argument
  std::uint32_t seed = 1;
};

using SceneBuilder = std::function<void(Scene&)>;

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  Services& services() { return services_; }
  const Clock& clock() const { return clock_; }
  RandomGenerator& random() { return random_; }
  Log& log() { return log_; }
  double frameDuration() const { return settings_.frameDuration; }

  float timeScale() const { return clock_.timeScale; }
  // Takes effect for the next frame's durations; negative values are taken as 0.
  void setTimeScale(float scale);

  // Scenes in build order. The game never names a scene; automation scripts may.
  void AddScene(std::string name, SceneBuilder builder);
  std::size_t sceneCount() const { return scenes_.size(); }
  int FindScene(std::string_view name) const;  // -1 when there is none
  const std::string& sceneName(int index) const;

  // Requests a load at the scene-load point of this frame (at once when no scene is running).
  // An index outside the build order is refused with a log line.
  void LoadScene(int index);
  // Next (+1), previous (-1) or the same scene (0), relative to the running one.
  void LoadSceneRelative(int offset);
  bool sceneLoadPending() const { return pendingScene_ >= 0; }
  Scene* scene() const { return scene_.get(); }
  int sceneIndex() const { return scene_ ? scene_->buildIndex() : -1; }

  // Discards the running scene (its components see the services still alive); the owner of
  // the services calls this before tearing them down.
  void Shutdown();

  void RunFrame() { RunFrame(settings_.frameDuration); }
  void RunFrame(double duration);
  void SetApplicationPaused(bool paused);

  void AddSystem(EngineSystem& system);
  void RemoveSystem(EngineSystem& system);
  // For tests of the frame order: called as each phase begins.
  void setPhaseObserver(std::function<void(FramePhase)> observer) {
    phaseObserver_ = std::move(observer);
  }

 private:
  struct SceneEntry {
    std::string name;
    SceneBuilder build;
  };

  void RunPhase(FramePhase phase, double duration);
  void AdvanceClock(double duration);
  void ReplaceScene(int index);
  void UnloadRunningScene();

  EngineSettings settings_;
  Services services_;
  Clock clock_;
  RandomGenerator random_;
  Log log_;
  std::vector<SceneEntry> scenes_;
  std::unique_ptr<Scene> scene_;
  int pendingScene_ = -1;
  std::vector<EngineSystem*> systems_;
  std::function<void(FramePhase)> phaseObserver_;
};

}  // namespace fo
