// A sound clip: a name, a length and, when there is sound to hear, mono samples. Clips are shared
// read-only (std::shared_ptr<const AudioClip>); the game and the play counts know a clip by
// name, and a clip without samples plays silently for its length.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fo {

struct AudioClip {
  std::string name;
  float length = 0.0f;         // seconds
  int sampleRate = 0;          // 0 when there are no samples
  std::vector<float> samples;  // mono, -1..1
};

// A clip of that name and length without samples.
std::shared_ptr<const AudioClip> MakeClip(std::string name, float seconds);

// A sine tone at a low sample rate (8 kHz keeps a second at 32 KB), faded in and out over a few
// milliseconds so that it starts and ends without a click. Something for a real output to play.
std::shared_ptr<const AudioClip> MakeToneClip(std::string name, float seconds, float frequency,
                                              float amplitude = 0.5f);

// A clip of that length whose samples, at `sampleRate`, are all silent: to write sound into.
std::shared_ptr<AudioClip> MakeBlankClip(std::string name, float seconds, int sampleRate);

// White noise from -1 to 1 for clips made in code: the same seed gives the same sound every run.
class ClipNoise {
 public:
  explicit ClipNoise(std::uint32_t seed) : state_(seed) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// A clip as a field's text: its name, "none" when there is none. Text sets only "none".
std::string FieldText(const std::shared_ptr<const AudioClip>& clip);
bool ParseFieldText(std::shared_ptr<const AudioClip>& clip, std::string_view text);

}  // namespace fo
