// Background music and the click sound of the buttons, as the stored settings say: the music
// follows "Music" within a frame (also while the game is frozen), and a click sounds only while
// "Sound" is on.
#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace fo {

class AudioSource;
struct AudioClip;

class SoundManager : public Component {
 public:
  FO_COMPONENT(SoundManager)

  Ref<AudioSource> musicAudioSource;
  Ref<AudioSource> soundAudioSource;
  std::shared_ptr<const AudioClip> button;  // the click

  void Describe(Fields& fields) override;

  // Bound to the buttons of the layout.
  void ButtonClick();
  // The music rule, every frame.
  void BackgroundMusic();

  void OnUpdate() override { BackgroundMusic(); }

 private:
  bool musicPaused_ = false;  // paused by the rule, so that "On" resumes where it stopped
};

}  // namespace fo
