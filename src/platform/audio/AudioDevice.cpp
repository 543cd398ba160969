/*
 * Turns roll-off modes into text and back, and counts plays before the backend starts a voice.
 */
#include "platform/audio/AudioDevice.h"

namespace fo {

std::string FieldText(RolloffMode mode) {
  return mode == RolloffMode::kLinear ? "Linear" : "Logarithmic";
}

bool ParseFieldText(RolloffMode& mode, std::string_view text) {
  if (text == "Linear") {
    mode = RolloffMode::kLinear;
  } else if (text == "Logarithmic") {
    mode = RolloffMode::kLogarithmic;
  } else {
    // Unknown text leaves the mode unchanged.
    return false;
  }
  return true;
}

VoiceId AudioDevice::Play(const std::shared_ptr<const AudioClip>& clip,
                          const VoiceSettings& settings) {
  // No clip means no voice and no count.
  if (!clip) return kNoVoice;
  ++totalPlays_;
  auto counted = plays_.begin();
  while (counted != plays_.end() && counted->first != clip->name)
    ++counted;
  if (counted == plays_.end()) {
    plays_.emplace_back(clip->name, 1);
  } else {
    ++counted->second;
  }
  // The play is already counted, whatever voice the backend returns.
  return StartVoice(clip, settings);
}

std::size_t AudioDevice::playCount(std::string_view clipName) const {
  for (const auto& [name, count] : plays_) {
    if (name == clipName) return count;
  }
  return 0;
}

}  // namespace fo
