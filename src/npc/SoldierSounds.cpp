#include "npc/SoldierSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string>

namespace fo {
namespace {

constexpr int kSampleRate = 8000;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

std::shared_ptr<AudioClip> Blank(std::string name, float seconds) {
  return MakeBlankClip(std::move(name), seconds, kSampleRate);
}

// Scales the clip so that its loudest sample is `peak`.
void Normalise(AudioClip& clip, float peak) {
  float loudest = 0.0f;
  for (float sample : clip.samples)
    loudest = std::max(loudest, std::abs(sample));
  if (loudest <= 0.0f) return;
  for (float& sample : clip.samples)
    sample *= peak / loudest;
}

// A one-pole low-pass over the samples, `cutoff` in hertz.
void LowPass(std::vector<float>& samples, float cutoff) {
  const float a = 1.0f - std::exp(-kTwoPi * cutoff / kSampleRate);
  float held = 0.0f;
  for (float& sample : samples) {
    held += a * (sample - held);
    sample = held;
  }
}

// A foot set down: a dull thud of filtered noise over a low knock, a few hundredths of a second.
std::shared_ptr<const AudioClip> MakeStep(int variant) {
  auto clip = Blank("SoldierStep" + std::to_string(variant), 0.09f);
  ClipNoise noise(17u * static_cast<std::uint32_t>(variant) + 3u);
  const float knock = 70.0f + 12.0f * static_cast<float>(variant);
  for (std::size_t i = 0; i < clip->samples.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float envelope = std::min(1.0f, t / 0.004f) * std::exp(-t / 0.018f);
    clip->samples[i] = envelope * (0.7f * noise.Next() + 0.6f * std::sin(kTwoPi * knock * t));
  }
  LowPass(clip->samples, 600.0f + 80.0f * static_cast<float>(variant));
  Normalise(*clip, 0.35f);
  return clip;
}

// A rifle round: a broadband crack that dies in a few milliseconds, the body of the report, and
// a low boom rolling away over a third of a second.
std::shared_ptr<const AudioClip> MakeShot() {
  auto clip = Blank("SoldierShot", 0.35f);
  ClipNoise noise(91u);
  std::vector<float> body(clip->samples.size());
  for (std::size_t i = 0; i < body.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    body[i] = noise.Next() * std::exp(-t / 0.07f);
  }
  LowPass(body, 1500.0f);
  for (std::size_t i = 0; i < clip->samples.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float crack = noise.Next() * std::exp(-t / 0.006f);
    const float boom = std::sin(kTwoPi * 55.0f * t) * std::exp(-t / 0.12f);
    clip->samples[i] = crack + 1.6f * body[i] + 0.8f * boom;
  }
  Normalise(*clip, 0.95f);
  return clip;
}

// ---- the voice ----

struct Vowel {
  float first;  // formant frequencies, hertz
  float second;
};
constexpr Vowel kA{750.0f, 1200.0f};
constexpr Vowel kE{500.0f, 1750.0f};
constexpr Vowel kI{320.0f, 2200.0f};
constexpr Vowel kO{500.0f, 900.0f};
constexpr Vowel kU{350.0f, 750.0f};

// One syllable: when it starts, how long it lasts, its pitch from start to end and its vowel.
struct Syllable {
  float start;
  float length;
  float pitchFrom;
  float pitchTo;
  Vowel vowel;
};

// A two-pole resonator: rings at one formant of the voice.
class Resonator {
 public:
  Resonator(float frequency, float bandwidth) {
    const float r = std::exp(-std::numbers::pi_v<float> * bandwidth / kSampleRate);
    b1_ = 2.0f * r * std::cos(kTwoPi * frequency / kSampleRate);
    b2_ = -r * r;
    gain_ = 1.0f - r;
  }
  float Step(float in) {
    const float out = gain_ * in + b1_ * y1_ + b2_ * y2_;
    y2_ = y1_;
    y1_ = out;
    return out;
  }

 private:
  float b1_ = 0.0f, b2_ = 0.0f, gain_ = 0.0f, y1_ = 0.0f, y2_ = 0.0f;
};

// Adds one syllable: a buzz of glottal pulses (with a breath of noise) through the vowel's two
// formants, rising in 15 ms and falling away over its last 40 %.
void AddSyllable(std::vector<float>& samples, const Syllable& syllable, ClipNoise& noise) {
  const auto first = static_cast<std::size_t>(syllable.start * kSampleRate);
  const auto count = static_cast<std::size_t>(syllable.length * kSampleRate);
  Resonator low(syllable.vowel.first, 90.0f);
  Resonator high(syllable.vowel.second, 120.0f);
  float phase = 0.0f;
  for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
    const float along = static_cast<float>(i) / static_cast<float>(count);
    const float pitch = syllable.pitchFrom + (syllable.pitchTo - syllable.pitchFrom) * along;
    phase += pitch / kSampleRate;
    phase -= std::floor(phase);
    const float buzz = 1.0f - 2.0f * phase + 0.15f * noise.Next();
    const float t = static_cast<float>(i) / kSampleRate;
    const float envelope = std::min(1.0f, t / 0.015f) * std::min(1.0f, (1.0f - along) / 0.4f);
    samples[first + i] += envelope * (low.Step(buzz) + 0.6f * high.Step(buzz));
  }
}

std::shared_ptr<const AudioClip> MakeVoice(std::string name, std::initializer_list<Syllable> line,
                                           std::uint32_t seed) {
  float end = 0.0f;
  for (const Syllable& syllable : line)
    end = std::max(end, syllable.start + syllable.length);
  auto clip = Blank(std::move(name), end + 0.05f);
  ClipNoise noise(seed);
  for (const Syllable& syllable : line)
    AddSyllable(clip->samples, syllable, noise);
  Normalise(*clip, 0.8f);
  return clip;
}

}  // namespace

SoldierSounds MakeSoldierSounds() {
  SoldierSounds sounds;
  for (int variant = 1; variant <= 3; ++variant)
    sounds.footSteps.push_back(MakeStep(variant));
  sounds.shot = MakeShot();
  // Alerts: short, high and urgent.
  sounds.alerts.push_back(MakeVoice(
      "SoldierAlert1", {{0.0f, 0.22f, 210.0f, 240.0f, kE}, {0.26f, 0.3f, 240.0f, 190.0f, kA}}, 5u));
  sounds.alerts.push_back(MakeVoice("SoldierAlert2", {{0.0f, 0.35f, 230.0f, 180.0f, kO}}, 6u));
  // Taunts: lower, in three or four syllables.
  sounds.taunts.push_back(MakeVoice("SoldierTaunt1",
                                    {{0.0f, 0.18f, 150.0f, 160.0f, kA},
                                     {0.2f, 0.18f, 165.0f, 150.0f, kI},
                                     {0.42f, 0.32f, 150.0f, 120.0f, kO}},
                                    7u));
  sounds.taunts.push_back(MakeVoice(
      "SoldierTaunt2", {{0.0f, 0.25f, 140.0f, 175.0f, kU}, {0.28f, 0.3f, 175.0f, 130.0f, kA}}, 8u));
  sounds.taunts.push_back(MakeVoice("SoldierTaunt3",
                                    {{0.0f, 0.15f, 160.0f, 160.0f, kE},
                                     {0.17f, 0.15f, 160.0f, 170.0f, kE},
                                     {0.34f, 0.15f, 170.0f, 150.0f, kA},
                                     {0.52f, 0.3f, 150.0f, 110.0f, kO}},
                                    9u));
  // A friend's answers: calm, at speaking pitch.
  sounds.stay1 = MakeVoice("SoldierStay1", {{0.0f, 0.4f, 135.0f, 110.0f, kE}}, 10u);
  sounds.stay2 = MakeVoice(
      "SoldierStay2", {{0.0f, 0.2f, 130.0f, 125.0f, kO}, {0.22f, 0.3f, 125.0f, 105.0f, kE}}, 11u);
  sounds.follow1 =
      MakeVoice("SoldierFollow1",
                {{0.0f, 0.2f, 120.0f, 135.0f, kO}, {0.22f, 0.28f, 135.0f, 115.0f, kO}}, 12u);
  sounds.follow2 =
      MakeVoice("SoldierFollow2",
                {{0.0f, 0.3f, 125.0f, 140.0f, kU}, {0.33f, 0.22f, 140.0f, 120.0f, kI}}, 13u);
  sounds.moveTo1 =
      MakeVoice("SoldierMoveTo1",
                {{0.0f, 0.25f, 140.0f, 150.0f, kU}, {0.27f, 0.3f, 155.0f, 185.0f, kI}}, 14u);
  sounds.moveTo2 = MakeVoice("SoldierMoveTo2",
                             {{0.0f, 0.2f, 150.0f, 150.0f, kO},
                              {0.22f, 0.2f, 150.0f, 160.0f, kA},
                              {0.44f, 0.25f, 165.0f, 180.0f, kE}},
                             15u);
  // Jokes: a laugh that runs down.
  sounds.joke1 = MakeVoice("SoldierJoke1",
                           {{0.0f, 0.14f, 190.0f, 180.0f, kA},
                            {0.2f, 0.14f, 180.0f, 170.0f, kA},
                            {0.4f, 0.14f, 170.0f, 155.0f, kA},
                            {0.6f, 0.3f, 155.0f, 120.0f, kA}},
                           16u);
  sounds.joke2 = MakeVoice("SoldierJoke2",
                           {{0.0f, 0.3f, 120.0f, 170.0f, kO},
                            {0.35f, 0.16f, 175.0f, 175.0f, kE},
                            {0.55f, 0.16f, 170.0f, 165.0f, kE},
                            {0.75f, 0.35f, 160.0f, 115.0f, kU}},
                           17u);
  return sounds;
}

}  // namespace fo
