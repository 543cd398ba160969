/*
 * Applies the stored sound settings to two audio sources, reading the store at each use so that a
 * changed setting needs no notification.
 */
#include "front_end/SoundManager.h"

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "progress/Progress.h"

namespace fo {

void SoundManager::Describe(Fields& fields) {
  fields("musicAudioSource", musicAudioSource);
  fields("soundAudioSource", soundAudioSource);
  fields("button", button);
}

void SoundManager::ButtonClick() {
  if (soundAudioSource && Progress(*services().prefs).SoundOn()) {
    soundAudioSource->PlayOneShot(button);
  }
}

// Only "On" and "Off" act: any other stored text leaves the music as it is.
void SoundManager::BackgroundMusic() {
  AudioSource* music = musicAudioSource.get();
  if (music == nullptr) return;
  const std::string_view setting = Progress(*services().prefs).Music();
  // This runs every frame, so the isPlaying test keeps running music from being started again.
  if (setting == Progress::kOn && !music->isPlaying()) {
    // Music this rule did not pause is started with Play instead of being resumed.
    if (musicPaused_) {
      music->UnPause();
    } else {
      music->Play();
    }
    musicPaused_ = false;
  } else if (setting == Progress::kOff && music->isPlaying()) {
    music->Pause();
    musicPaused_ = true;
  }
}

}  // namespace fo
