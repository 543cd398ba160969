#include "player_view/CombatSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace fo {
namespace {

constexpr int kSampleRate = 8000;

std::shared_ptr<AudioClip> Blank(std::string name, float seconds) {
  return MakeBlankClip(std::move(name), seconds, kSampleRate);
}

// Noise through a one-pole low-pass whose cut-off moves from `from` to `to` Hz, under an
// envelope that rises over `attack` seconds and then falls away at `decay` per second. The
// filter takes most of the noise's strength at low cut-offs, so a rumble needs a large
// amplitude; the result is clipped to the clip's range.
std::shared_ptr<const AudioClip> Burst(std::string name, float seconds, std::uint32_t seed,
                                       float from, float to, float attack, float decay,
                                       float amplitude) {
  auto clip = Blank(std::move(name), seconds);
  ClipNoise noise(seed);
  float filtered = 0.0f;
  const std::size_t count = clip->samples.size();
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float cutoff = from + (to - from) * t / seconds;
    const float k = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / kSampleRate);
    filtered += k * (noise.Next() - filtered);
    const float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    const float tail = static_cast<float>(count - i) / static_cast<float>(count);
    clip->samples[i] =
        std::clamp(amplitude * rise * std::exp(-decay * t) * tail * filtered, -1.0f, 1.0f);
  }
  return clip;
}

}  // namespace

std::vector<std::shared_ptr<const AudioClip>> MakeKnifeSlashClips() {
  return {Burst("KnifeSlash1", 0.22f, 11u, 3500.0f, 900.0f, 0.05f, 9.0f, 0.9f),
          Burst("KnifeSlash2", 0.26f, 12u, 2800.0f, 700.0f, 0.07f, 8.0f, 0.9f)};
}

std::shared_ptr<const AudioClip> MakeKnifeReadyClip() {
  auto clip = Blank("KnifeReady", 0.2f);
  for (std::size_t i = 0; i < clip->samples.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float ring = std::sin(2.0f * std::numbers::pi_v<float> * 2637.0f * t) +
                       0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 3951.0f * t);
    clip->samples[i] = 0.25f * ring * std::exp(-18.0f * t);
  }
  return clip;
}

std::shared_ptr<const AudioClip> MakeMeleeSwingClip() {
  return Burst("MeleeSwing", 0.3f, 21u, 1200.0f, 300.0f, 0.08f, 7.0f, 2.0f);
}

std::vector<std::shared_ptr<const AudioClip>> MakeExplosionClips() {
  return {Burst("Explosion1", 1.6f, 31u, 900.0f, 120.0f, 0.004f, 2.6f, 4.0f),
          Burst("Explosion2", 1.8f, 32u, 700.0f, 100.0f, 0.004f, 2.2f, 4.0f),
          Burst("Explosion3", 1.4f, 33u, 1100.0f, 150.0f, 0.004f, 3.0f, 4.0f)};
}

}  // namespace fo
