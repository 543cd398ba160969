/*
 * Passes the end of a frame, a scene's unloading and the application's pauses on to the audio
 * device.
 */
#include "platform/audio/AudioSystem.h"

namespace fo {

void AudioSystem::EndFrame(Engine& engine) {
  device_->Advance(engine.clock().unscaledDeltaTime);
}

void AudioSystem::SceneUnloading(Engine&, Scene&) {
  device_->StopAll();
  device_->ClearListener();
}

void AudioSystem::ApplicationPaused(Engine&, bool paused) {
  device_->Suspend(paused);
}

}  // namespace fo
