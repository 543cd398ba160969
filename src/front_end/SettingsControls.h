// The controls both settings panels share (the menu's settings panel and the mission's pause
// panel), and what they do, written once: the sensitivity slider and its percentage label, the
// on/off pairs of music and sound. Each panel describes these fields in its own order with
// DescribeInto and hands its clicks to HandleClick before its own rows.
#pragma once

#include <string_view>

#include "platform/core/Object.h"

namespace fo {

class Button;
class Fields;
class Progress;
class Slider;
class Text;

struct SettingsControls {
  Ref<Slider> sliderImage;  // the sensitivity slider; its object is named "Sensitivity"
  Ref<Text> sliderText;     // the sensitivity as a percentage
  Ref<Button> musicOn;
  Ref<Button> musicOff;
  Ref<Button> soundOn;
  Ref<Button> soundOff;

  // sliderImage, sliderText, musicOn, musicOff, soundOn, soundOff, in that order.
  void DescribeInto(Fields& fields);

  // Puts the stored values on the controls (the slider without sending a change).
  void SavedSettings(const Progress& progress);
  // The common rows ("Sensitivity", "MusicOn", "MusicOff", "SoundOn", "SoundOff"); false for any
  // other name.
  bool HandleClick(std::string_view name, Progress& progress);

  // The sensitivity label's text for a stored value: value × 100, halves to even, then "%".
  void WriteSensitivity(float stored);
};

// Sensitivity as a whole percentage: 0.125 is 12, 0.5 is 50.
int SensitivityPercent(float stored);

}  // namespace fo
