// The audio device of headless runs: it plays nothing but keeps every voice as a real device
// would, so that what is playing, for how long and how often can be tested. A voice moves on by
// unscaled frame time × pitch and ends when it reaches its clip's length, unless it loops.
#pragma once

#include <optional>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/VoiceTable.h"

namespace fo {

class SilentAudioDevice final : public AudioDevice {
 public:
  struct Voice {
    VoiceId id = kNoVoice;
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    double time = 0.0;  // seconds into the clip; a double so that frames add up exactly
    bool paused = false;
  };

  // Room for as many voices at once as a fight plays (steps, rounds, shouts), from the start.
  SilentAudioDevice() : voices_(kKeptVoices) {}

  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Update(VoiceId voice, const VoiceSettings& settings) override;
  bool IsActive(VoiceId voice) const override { return Find(voice) != nullptr; }
  bool IsPaused(VoiceId voice) const override;
  float TimeOf(VoiceId voice) const override;
  void StopAll() override { voices_.Clear(); }
  std::size_t activeVoiceCount() const override { return voices_.voices().size(); }
  void SetListener(const ListenerPose& pose) override { listener_ = pose; }
  void ClearListener() override { listener_.reset(); }
  void Advance(float unscaledSeconds) override;
  void Suspend(bool suspended) override { suspended_ = suspended; }

  // What is playing now, oldest first.
  const std::vector<Voice>& voices() const { return voices_.voices(); }
  // In constant time.
  const Voice* Find(VoiceId voice) const { return voices_.Find(voice); }
  // Voices of clips of that name playing (or paused) now.
  std::size_t activeCount(std::string_view clipName) const;
  const std::optional<ListenerPose>& listener() const { return listener_; }

 protected:
  VoiceId StartVoice(const std::shared_ptr<const AudioClip>& clip,
                     const VoiceSettings& settings) override;

 private:
  static constexpr std::size_t kKeptVoices = 256;

  VoiceTable<Voice> voices_;
  std::optional<ListenerPose> listener_;
  bool suspended_ = false;
};

}  // namespace fo
