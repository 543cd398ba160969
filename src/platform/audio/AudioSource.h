// A positional sound source on an object. It plays its own clip (Play) and any number of
// overlapping one-shots (PlayOneShot) through the run's audio device, follows its object's world
// position every frame, and falls silent when its object is hidden or removed or the component
// is disabled. isPlaying speaks of its own clip only, not of one-shots, as game engines do.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace fo {

class AudioSource : public Component {
 public:
  FO_COMPONENT(AudioSource)
  AudioSource() { Doze(); }  // silent until it plays

  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  float spatialBlend = 0.0f;  // 0: heard flat, 1: fully positional
  float dopplerLevel = 1.0f;
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  float maxDistance = 500.0f;
  RolloffMode rolloffMode = RolloffMode::kLogarithmic;
  bool playOnCreate = false;  // play the clip when the component is enabled for the first time
  bool loop = false;          // the clip, not one-shots
  bool mute = false;          // plays on, unheard

  void Describe(Fields& fields) override;

  // Plays the clip from its start, replacing the clip's earlier play; one-shots go on (a pause
  // ends). Without a clip, a device, or while not shown and enabled, nothing happens.
  void Play();
  // Plays `oneShot` once over whatever is playing, at volume × volumeScale; `clip` is untouched.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f);
  // Holds everything playing on the source where it is; UnPause lets it go on. A one-shot
  // started while paused plays at once.
  void Pause();
  void UnPause();
  // Ends the clip and every one-shot.
  void Stop();

  // The clip is playing and not paused.
  bool isPlaying() const;
  // Seconds into the clip (held while paused); 0 once it has ended or been stopped.
  float time() const;

  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void OnRemove() override { Stop(); }
  void OnLateUpdate() override;

 private:
  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };

  AudioDevice* device() const;
  VoiceSettings SettingsFor(float volumeScale, bool loops) const;

  static constexpr std::size_t kKeptOneShots = 8;

  VoiceId clipVoice_ = kNoVoice;
  std::vector<OneShot> oneShots_;  // keeps its storage: one-shots come and go every frame
  bool enabledBefore_ = false;
};

}  // namespace fo
