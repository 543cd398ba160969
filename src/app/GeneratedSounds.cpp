#include "app/GeneratedSounds.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace fo {
namespace {
constexpr int kSampleRate = 8000;

// A plucked note: a sine with a short attack and an exponential decay, added into `samples`.
void AddNote(std::vector<float>& samples, std::size_t start, std::size_t length, float frequency,
             float amplitude) {
  const float attack = 0.01f * kSampleRate;
  for (std::size_t i = 0; i < length && start + i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float rise = std::min(1.0f, static_cast<float>(i) / attack);
    const float fall = static_cast<float>(length - i) / static_cast<float>(length);
    const float envelope = rise * std::exp(-3.0f * t) * fall;
    samples[start + i] +=
        amplitude * envelope * std::sin(2.0f * std::numbers::pi_v<float> * frequency * t);
  }
}

// Notes of equal length, one after another.
template <std::size_t N>
std::shared_ptr<const AudioClip> MakePhrase(std::string name, const std::array<float, N>& notes,
                                            float noteSeconds, float amplitude) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = kSampleRate;
  clip->length = noteSeconds * static_cast<float>(N);
  const auto note_length = static_cast<std::size_t>(noteSeconds * kSampleRate);
  clip->samples.assign(note_length * N, 0.0f);
  for (std::size_t n = 0; n < N; ++n)
    AddNote(clip->samples, n * note_length, note_length, notes[n], amplitude);
  return clip;
}

// A burst of noise falling off exponentially, added into `samples`; the same burst every run.
void AddNoiseBurst(std::vector<float>& samples, std::size_t start, float seconds, float decay,
                   float amplitude) {
  ClipNoise noise(0x2545F491u);
  const auto length = static_cast<std::size_t>(seconds * kSampleRate);
  for (std::size_t i = 0; i < length && start + i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    samples[start + i] += amplitude * std::exp(-decay * t) * noise.Next();
  }
}

std::shared_ptr<AudioClip> MakeSilence(std::string name, float seconds) {
  return MakeBlankClip(std::move(name), seconds, kSampleRate);
}
}  // namespace

std::shared_ptr<const AudioClip> MakeButtonClickClip() {
  return MakeToneClip("ButtonClick", 0.06f, 1200.0f, 0.4f);
}

std::shared_ptr<const AudioClip> MakeTypingClip() {
  return MakeToneClip("Typing", 0.03f, 2200.0f, 0.2f);
}

// A minor arpeggio over four chords, a quarter second a note: 16 notes, 4 s.
std::shared_ptr<const AudioClip> MakeMenuMusicClip() {
  constexpr std::array<float, 16> kNotes{220.0f, 261.6f, 329.6f, 261.6f, 174.6f, 220.0f,
                                         261.6f, 220.0f, 196.0f, 246.9f, 293.7f, 246.9f,
                                         164.8f, 207.7f, 246.9f, 207.7f};
  return MakePhrase("MenuMusic", kNotes, 0.25f, 0.25f);
}

// A low pulse on the tonic and the minor sixth, 0.4 s a note: 12 notes, 4.8 s.
std::shared_ptr<const AudioClip> MakeMissionMusicClip() {
  constexpr std::array<float, 12> kNotes{110.0f, 110.0f, 130.8f, 110.0f, 87.3f,  87.3f,
                                         103.8f, 87.3f,  98.0f,  98.0f,  116.5f, 82.4f};
  return MakePhrase("MissionMusic", kNotes, 0.4f, 0.3f);
}

// A major arpeggio up to the octave.
std::shared_ptr<const AudioClip> MakeMissionCompleteClip() {
  constexpr std::array<float, 5> kNotes{392.0f, 493.9f, 587.3f, 784.0f, 784.0f};
  return MakePhrase("MissionComplete", kNotes, 0.18f, 0.4f);
}

// Down a minor scale's fragment, the last note held.
std::shared_ptr<const AudioClip> MakeMissionFailedClip() {
  constexpr std::array<float, 4> kNotes{311.1f, 277.2f, 233.1f, 196.0f};
  return MakePhrase("MissionFailed", kNotes, 0.3f, 0.4f);
}

std::shared_ptr<const AudioClip> MakeBeepClip() {
  return MakeToneClip("Beep", 0.015f, 1760.0f, 0.25f);
}

std::shared_ptr<const AudioClip> MakePlayerShotClip() {
  auto clip = MakeSilence("PlayerShot", 0.18f);
  AddNoiseBurst(clip->samples, 0, 0.18f, 28.0f, 0.8f);
  AddNote(clip->samples, 0, clip->samples.size(), 90.0f, 0.5f);
  return clip;
}

std::shared_ptr<const AudioClip> MakeReloadClip() {
  auto clip = MakeSilence("Reload", 0.9f);
  AddNoiseBurst(clip->samples, 0, 0.05f, 90.0f, 0.5f);
  AddNoiseBurst(clip->samples, static_cast<std::size_t>(0.75f * kSampleRate), 0.06f, 80.0f, 0.6f);
  return clip;
}

}  // namespace fo
