/*
 * Passes the object's position and rotation to the audio device, and clears the listener on
 * disable; without a device, neither happens.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Services.h"

namespace fo {

void AudioListener::Publish() {
  if (AudioDevice* audio = services().audio) {
    audio->SetListener(ListenerPose{transform().position(), transform().rotation()});
  }
}

void AudioListener::OnDisable() {
  if (AudioDevice* audio = services().audio) audio->ClearListener();
}

}  // namespace fo
