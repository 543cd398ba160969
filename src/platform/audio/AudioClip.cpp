/*
 * Builds clips with or without samples, and turns clip fields into text and back. Each maker
 * raises a negative length to 0.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fo {
namespace {
constexpr int kToneSampleRate = 8000;
constexpr float kFadeSeconds = 0.005f;
}  // namespace

std::shared_ptr<const AudioClip> MakeClip(std::string name, float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->length = std::max(seconds, 0.0f);
  return clip;
}

std::shared_ptr<const AudioClip> MakeToneClip(std::string name, float seconds, float frequency,
                                              float amplitude) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->length = std::max(seconds, 0.0f);
  clip->sampleRate = kToneSampleRate;
  const auto count = static_cast<std::size_t>(std::lround(clip->length * kToneSampleRate));
  // About 40 samples: 0.005 s at 8000 a second.
  const float fade = kFadeSeconds * kToneSampleRate;
  clip->samples.resize(count);
  // A count of 0 skips the loop, so count - 1 never wraps around.
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kToneSampleRate;
    // Distance to the nearer end: the first and last samples are silent, and sample 20 of a long
    // tone has half its full level.
    const float from_edge = static_cast<float>(std::min(i, count - 1 - i));
    const float envelope = std::min(1.0f, from_edge / fade);
    clip->samples[i] =
        amplitude * envelope * std::sin(2.0f * std::numbers::pi_v<float> * frequency * t);
  }
  return clip;
}

// Returned non-const, unlike the other two, so that the caller can fill the samples.
std::shared_ptr<AudioClip> MakeBlankClip(std::string name, float seconds, int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->length = std::max(seconds, 0.0f);
  clip->sampleRate = sampleRate;
  clip->samples.assign(static_cast<std::size_t>(std::lround(clip->length * sampleRate)), 0.0f);
  return clip;
}

std::string FieldText(const std::shared_ptr<const AudioClip>& clip) {
  return clip ? clip->name : std::string("none");
}

// Text cannot look up a clip, so a name is refused and the field keeps its clip.
bool ParseFieldText(std::shared_ptr<const AudioClip>& clip, std::string_view text) {
  if (text != "none") return false;
  clip.reset();
  return true;
}

}  // namespace fo
