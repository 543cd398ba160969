// The ears of the scene, on the main camera: each frame it hands its object's world position and
// rotation to the audio device. With several, the last one updated is heard from; hiding or
// disabling any of them leaves the device without a listener until another one's next update.
#pragma once

#include "platform/core/Component.h"

namespace fo {

class AudioListener : public Component {
 public:
  FO_COMPONENT(AudioListener)

  void OnEnable() override { Publish(); }
  void OnLateUpdate() override { Publish(); }
  void OnDisable() override;

 private:
  void Publish();
};

}  // namespace fo
