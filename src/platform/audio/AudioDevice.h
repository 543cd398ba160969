// The audio device: the one interface through which sources play, whatever backs it (OpenAL in a
// window, SilentAudioDevice headless). A source starts voices and hands over its settings; the
// device mixes them for the listener and advances them by unscaled time (audio does not stop at
// time scale 0). Every play is counted here, by clip name, whatever the backend, so that tests
// and scripts can ask what has played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/math/Vector.h"

namespace fo {

// A playing sound. Numbers are never reused, so a voice that has ended simply reads as inactive.
using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

enum class RolloffMode : std::uint8_t { kLogarithmic, kLinear };

std::string FieldText(RolloffMode mode);  // "Logarithmic" or "Linear"
bool ParseFieldText(RolloffMode& mode, std::string_view text);

struct VoiceSettings {
  float volume = 1.0f;        // 0..1, mute already applied
  float pitch = 1.0f;         // playback speed; below 0 counts as 0
  float spatialBlend = 0.0f;  // 0: heard flat, 1: fully positional
  float dopplerLevel = 1.0f;
  float maxDistance = 500.0f;  // where the roll-off ends
  RolloffMode rolloffMode = RolloffMode::kLogarithmic;
  bool loop = false;
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  Vec3 position{0.0f};  // world position of the source
};

struct ListenerPose {
  Vec3 position{0.0f};
  Quat rotation = IdentityRotation();
};

class AudioSource;

// Told of every clip a source starts, with the source, as it starts (captions follow the voices
// they caption). Called on the main thread, from within the source's Play or PlayOneShot.
class PlayObserver {
 public:
  virtual ~PlayObserver() = default;
  virtual void Started(const AudioSource& source, const AudioClip& clip) = 0;
};

class AudioDevice {
 public:
  // Room for the play counts of a game's clips, so that a clip's first play reaches no heap.
  AudioDevice() { plays_.reserve(kKeptClipNames); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  virtual ~AudioDevice() = default;

  // Starts a voice of the clip from its beginning and counts the play; kNoVoice for no clip.
  VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings);

  // Calls on a voice that has ended or never was do nothing (or read as inactive, 0).
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  // New settings for a playing voice: position, volume and pitch follow the source each frame.
  virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
  // Still playing or paused: neither stopped nor past the end of its clip.
  virtual bool IsActive(VoiceId voice) const = 0;
  virtual bool IsPaused(VoiceId voice) const = 0;
  // Seconds into the clip.
  virtual float TimeOf(VoiceId voice) const = 0;
  virtual void StopAll() = 0;
  virtual std::size_t activeVoiceCount() const = 0;

  virtual void SetListener(const ListenerPose& pose) = 0;
  virtual void ClearListener() = 0;  // nothing hears positional sound until a listener is set

  // Once a frame, by the frame's unscaled duration.
  virtual void Advance(float unscaledSeconds) = 0;
  // The application went to the background (true) or came back: voices hold where they are.
  virtual void Suspend(bool suspended) = 0;

  // One observer at a time; null for none.
  void setPlayObserver(PlayObserver* observer) { playObserver_ = observer; }
  PlayObserver* playObserver() const { return playObserver_; }

  // Plays so far, of clips of that name and in all.
  std::size_t playCount(std::string_view clipName) const;
  std::size_t totalPlays() const { return totalPlays_; }

 protected:
  virtual VoiceId StartVoice(const std::shared_ptr<const AudioClip>& clip,
                             const VoiceSettings& settings) = 0;

 private:
  // A flat table: a run plays a few dozen clips, and a clip's first play is its only allocation.
  static constexpr std::size_t kKeptClipNames = 64;
  std::vector<std::pair<std::string, std::size_t>> plays_;
  std::size_t totalPlays_ = 0;
  PlayObserver* playObserver_ = nullptr;
};

}  // namespace fo
