// The audio device's part in the frame: at the end of each frame it advances every voice by the
// frame's unscaled duration, so music and clicks go on while the game is frozen (time scale 0).
// Sources and the listener hand the device their positions in their late update, before this.
#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"

namespace fo {

class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(AudioDevice& device) : device_(&device) {}

  void EndFrame(Engine& engine) override;
  // Whatever a scene left playing ends with it.
  void SceneUnloading(Engine& engine, Scene& scene) override;
  void ApplicationPaused(Engine& engine, bool paused) override;

 private:
  AudioDevice* device_;
};

}  // namespace fo
