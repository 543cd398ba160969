// The audio device of windowed runs: OpenAL Soft on the machine's default output. Each clip's
// samples are uploaded once to a buffer (as 16-bit mono) and voices play on a fixed pool of
// sources. A clip without samples, or a voice that finds every source busy, plays silently for
// its length, as on the silent device, so that what the game asks of a voice holds either way.
//
// Axes: the world's z is forward (left-handed), OpenAL's forward is -z; positions and the
// listener's axes have their z negated on the way in. Positional sound (spatialBlend 0.5 and
// above) rolls off from 1 unit to maxDistance, as the voice's roll-off mode says; flat sound
// plays at the listener. Without a listener, positional voices are silent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/VoiceTable.h"

namespace fo {

class OpenAlAudioDevice final : public AudioDevice {
 public:
  static constexpr int kSourceCount = 48;

  // The default output device, or nothing (and why, in `reason`) when there is none. Quiet: the
  // sound libraries' own complaints about a machine without sound are silenced, since having no
  // sound device is an ordinary case (servers, CI) the caller reports once.
  static std::unique_ptr<OpenAlAudioDevice> Open(std::string& reason);
  ~OpenAlAudioDevice() override;

  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Update(VoiceId voice, const VoiceSettings& settings) override;
  bool IsActive(VoiceId voice) const override;
  bool IsPaused(VoiceId voice) const override;
  float TimeOf(VoiceId voice) const override;
  void StopAll() override;
  std::size_t activeVoiceCount() const override;
  void SetListener(const ListenerPose& pose) override;
  void ClearListener() override;
  void Advance(float unscaledSeconds) override;
  void Suspend(bool suspended) override;

  const std::string& deviceName() const { return deviceName_; }
  std::size_t bufferCount() const { return buffers_.size(); }

 protected:
  VoiceId StartVoice(const std::shared_ptr<const AudioClip>& clip,
                     const VoiceSettings& settings) override;

 private:
  struct Voice {
    VoiceId id = kNoVoice;
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    unsigned source = 0;  // 0: played by the clock alone
    double time = 0.0;    // seconds in, for voices without a source
    bool paused = false;
  };
  struct Buffer {
    const AudioClip* key = nullptr;
    std::weak_ptr<const AudioClip> clip;
    unsigned buffer = 0;
  };

  OpenAlAudioDevice();
  bool Initialise(std::string& reason);
  bool Ended(const Voice& voice) const;
  unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
  void Apply(const Voice& voice) const;
  void Free(Voice& voice);

  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  std::string deviceName_;
  bool sourceDistanceModel_ = false;
  bool hasListener_ = false;
  bool suspended_ = false;
  VoiceTable<Voice> voices_;
  std::vector<unsigned> freeSources_;
  std::vector<Buffer> buffers_;
  std::vector<short> samples_;  // conversion space for uploads
};

}  // namespace fo
