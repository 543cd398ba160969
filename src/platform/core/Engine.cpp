/*
 * Drives the program frame by frame: RunFrame walks the phases in order, and RunPhase hands each
 * one to the running scene, the registered systems or both. A load requested while a scene runs is
 * kept in pendingScene_ until the last phase, so the scene is not replaced under the code that
 * asked. Systems are held as plain pointers and called in the order they were added, so each must
 * outlive its registration.
 */
#include "platform/core/Engine.h"

#include <algorithm>

namespace fo {
namespace {
// Weight of the newest frame in the smoothed frame duration.
constexpr float kSmoothing = 0.2f;
}  // namespace

std::string_view FramePhaseName(FramePhase phase) {
  switch (phase) {
    case FramePhase::kInput:
      return "input";
    case FramePhase::kStart:
      return "start";
    case FramePhase::kUpdate:
      return "update";
    case FramePhase::kRoutines:
      return "routines";
    case FramePhase::kLateUpdate:
      return "late update";
    case FramePhase::kPhysics:
      return "physics";
    case FramePhase::kRender:
      return "render";
    case FramePhase::kRemovals:
      return "removals";
    case FramePhase::kSceneLoad:
      return "scene load";
  }
  return "?";
}

Engine::Engine(EngineSettings settings) : settings_(settings), random_(settings.seed) {}

Engine::~Engine() {
  // Run in the destructor's body, while the clock, log and services members still exist for the
  // scene's teardown.
  Shutdown();
}

void Engine::Shutdown() {
  // A load still waiting is dropped, so nothing is left to bring a scene back.
  pendingScene_ = -1;
  UnloadRunningScene();
}

void Engine::UnloadRunningScene() {
  if (!scene_) return;
  // Systems are told first, while the scene is still whole and they can let go of what they hold
  // in it.
  for (EngineSystem* system : systems_)
    system->SceneUnloading(*this, *scene_);
  scene_->Unload();  // while engine().scene() still names it
  scene_.reset();
}

void Engine::setTimeScale(float scale) {
  clock_.timeScale = std::max(scale, 0.0f);
}

void Engine::AddScene(std::string name, SceneBuilder builder) {
  scenes_.push_back({std::move(name), std::move(builder)});
}

int Engine::FindScene(std::string_view name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const std::string& Engine::sceneName(int index) const {
  static const std::string none;
  return index >= 0 && static_cast<std::size_t>(index) < scenes_.size() ? scenes_[index].name
                                                                        : none;
}

void Engine::LoadScene(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= scenes_.size()) {
    log_.Write("scene " + std::to_string(index) + " is not in the build order; load refused");
    return;
  }
  if (!scene_) {
    ReplaceScene(index);
  } else {
    // A single slot: a second request in the same frame replaces the first.
    pendingScene_ = index;
  }
}

void Engine::LoadSceneRelative(int offset) {
  // With no scene running the index is -1, so an offset of +1 loads scene 0. From scene 0, an
  // offset of -1 gives -1, which LoadScene refuses.
  LoadScene(sceneIndex() + offset);
}

void Engine::AddSystem(EngineSystem& system) {
  systems_.push_back(&system);
}

void Engine::RemoveSystem(EngineSystem& system) {
  std::erase(systems_, &system);
}

void Engine::RunFrame(double duration) {
  for (FramePhase phase : kFrameOrder) {
    if (phaseObserver_) phaseObserver_(phase);
    RunPhase(phase, duration);
  }
  for (EngineSystem* system : systems_)
    system->FrameEnded(*this);
}

void Engine::RunPhase(FramePhase phase, double duration) {
  switch (phase) {
    case FramePhase::kInput:
      // The clock moves before the systems read input, so everything in the frame sees the same
      // new time.
      AdvanceClock(duration);
      for (EngineSystem* system : systems_)
        system->BeginFrame(*this);
      break;
    case FramePhase::kStart:
      if (scene_) scene_->RunStarts();
      break;
    case FramePhase::kUpdate:
      if (scene_) scene_->RunUpdates();
      break;
    case FramePhase::kRoutines:
      if (scene_) scene_->routines().ResumeDue();
      break;
    case FramePhase::kLateUpdate:
      if (scene_) scene_->RunLateUpdates();
      break;
    case FramePhase::kPhysics:
      // Systems are stepped even with no scene running, and with a duration of 0 when the time
      // scale is 0.
      for (EngineSystem* system : systems_)
        system->StepPhysics(*this, clock_.deltaTime);
      break;
    case FramePhase::kRender:
      for (EngineSystem* system : systems_)
        system->Render(*this);
      if (scene_) scene_->RunPostRender();
      for (EngineSystem* system : systems_)
        system->EndFrame(*this);
      break;
    case FramePhase::kRemovals:
      if (scene_) scene_->RunRemovals();
      break;
    case FramePhase::kSceneLoad:
      if (pendingScene_ >= 0) {
        const int index = pendingScene_;
        // Cleared before the replacement, so that a load requested while the new scene is being
        // built stays pending for the next frame's scene-load phase.
        pendingScene_ = -1;
        ReplaceScene(index);
      }
      break;
  }
}

// A duration of 0.02 at time scale 0.5 adds 0.02 to unscaled time and 0.01 to game time, and makes
// deltaTime 0.01.
void Engine::AdvanceClock(double duration) {
  const float unscaled = static_cast<float>(duration);
  clock_.frame += 1;
  clock_.unscaledDeltaTime = unscaled;
  clock_.unscaledTime += duration;
  clock_.deltaTime = unscaled * clock_.timeScale;
  clock_.time += duration * clock_.timeScale;
  // The first frame takes deltaTime as it is, since there is no earlier value to blend with. After
  // that a fifth of the difference is added: from 0.010, a frame of 0.020 gives 0.012.
  clock_.smoothDeltaTime =
      clock_.frame == 1
          ? clock_.deltaTime
          : clock_.smoothDeltaTime + (clock_.deltaTime - clock_.smoothDeltaTime) * kSmoothing;
}

void Engine::ReplaceScene(int index) {
  UnloadRunningScene();
  scene_ = std::make_unique<Scene>(*this, scenes_[index].name, index);
  // Set before the builder runs, so code called during the build already measures
  // timeSinceSceneLoad from this load.
  clock_.sceneLoadTime = clock_.time;
  if (scenes_[index].build) scenes_[index].build(*scene_);
  // Systems hear of the scene only once building has finished.
  scene_->FinishBuilding();
  for (EngineSystem* system : systems_)
    system->SceneLoaded(*this, *scene_);
}

void Engine::SetApplicationPaused(bool paused) {
  for (EngineSystem* system : systems_)
    system->ApplicationPaused(*this, paused);
  if (!scene_) return;
  // Receivers are gathered before the first hook runs, so a hook that shows, hides or disables
  // something does not change who is called this time.
  std::vector<Component*> receivers;
  scene_->ForEachObject([&](GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
      if (component->enabled()) receivers.push_back(component.get());
    }
  });
  for (Component* component : receivers)
    component->OnApplicationPause(paused);
}

}  // namespace fo
