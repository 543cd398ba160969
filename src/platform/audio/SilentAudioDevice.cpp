/*
 * Keeps voices in a table and lets nothing but the clock move them: StartVoice adds a voice at
 * time 0, Advance adds the frame's time, and the other methods look voices up by id. A voice
 * leaves the table in the Advance call that takes it to its end, so being in the table is what
 * counts as active.
 */
#include "platform/audio/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace fo {
namespace {
// Frame durations are floats; a clip counts as over when it is this close to its end, so that a
// one-second clip at 60 frames a second ends on the 60th frame and not on the 61st.
constexpr double kEndTolerance = 1e-6;
}  // namespace

VoiceId SilentAudioDevice::StartVoice(const std::shared_ptr<const AudioClip>& clip,
                                      const VoiceSettings& settings) {
  Voice voice;
  voice.clip = clip;
  voice.settings = settings;
  return voices_.Add(std::move(voice));
}

void SilentAudioDevice::Stop(VoiceId voice) {
  voices_.Remove(voice);
}

void SilentAudioDevice::SetPaused(VoiceId voice, bool paused) {
  if (Voice* found = voices_.Find(voice)) found->paused = paused;
}

void SilentAudioDevice::Update(VoiceId voice, const VoiceSettings& settings) {
  if (Voice* found = voices_.Find(voice)) found->settings = settings;
}

bool SilentAudioDevice::IsPaused(VoiceId voice) const {
  const Voice* found = Find(voice);
  return found != nullptr && found->paused;
}

float SilentAudioDevice::TimeOf(VoiceId voice) const {
  const Voice* found = Find(voice);
  return found != nullptr ? static_cast<float>(found->time) : 0.0f;
}

void SilentAudioDevice::Advance(float unscaledSeconds) {
  // A suspended device or a frame without duration skips the removal below as well.
  if (suspended_ || unscaledSeconds <= 0.0f) return;
  for (Voice& voice : voices_.voices()) {
    if (voice.paused) continue;
    voice.time += static_cast<double>(unscaledSeconds) * std::max(voice.settings.pitch, 0.0f);
    const double length = voice.clip->length;
    if (voice.settings.loop && length > 0.0 && voice.time >= length - kEndTolerance) {
      voice.time = std::fmod(voice.time, length);
      // fmod keeps an overshoot, so at length 1 a time of 1.25 goes on at 0.25. A time just short
      // of the end, such as 0.9999995, passes through fmod unchanged and is put to 0 here.
      if (voice.time >= length - kEndTolerance) voice.time = 0.0;
    }
  }
  // A looping voice stays, even over a clip of length 0, until it is stopped or Update clears its
  // loop flag.
  voices_.RemoveIf([](const Voice& voice) {
    return !voice.paused && !voice.settings.loop &&
           voice.time >= voice.clip->length - kEndTolerance;
  });
}

std::size_t SilentAudioDevice::activeCount(std::string_view clipName) const {
  const std::vector<Voice>& playing = voices_.voices();
  return static_cast<std::size_t>(
      std::count_if(playing.begin(), playing.end(),
                    [clipName](const Voice& voice) { return voice.clip->name == clipName; }));
}

}  // namespace fo
