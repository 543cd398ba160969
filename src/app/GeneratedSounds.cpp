#include "app/GeneratedSounds.h"

#include <array>
#include <cmath>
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
  constexpr float kNoteSeconds = 0.25f;
  auto clip = std::make_shared<AudioClip>();
  clip->name = "MenuMusic";
  clip->sampleRate = kSampleRate;
  clip->length = kNoteSeconds * static_cast<float>(kNotes.size());
  const auto note_length = static_cast<std::size_t>(kNoteSeconds * kSampleRate);
  clip->samples.assign(note_length * kNotes.size(), 0.0f);
  for (std::size_t n = 0; n < kNotes.size(); ++n)
    AddNote(clip->samples, n * note_length, note_length, kNotes[n], 0.25f);
  return clip;
}

}  // namespace fo
