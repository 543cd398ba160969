/*
 * Keeps the sensitivity slider, its label and the music and sound button pairs in step with the
 * stored progress. SavedSettings loads the controls from the store, while HandleClick writes a
 * change to the store and then redraws from what the store returns. The store is therefore the one
 * source for what is displayed.
 */
#include "front_end/SettingsControls.h"

#include "platform/core/Fields.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Ui.h"
#include "progress/Progress.h"

namespace fo {
namespace {
// The button of the current state is greyed and the other one can be pressed. A stored text
// that is neither value leaves both as they are.
void ShowState(std::string_view stored, Button* on, Button* off) {
  if (stored != Progress::kOn && stored != Progress::kOff) return;
  const bool is_on = stored == Progress::kOn;
  // Stored "on" makes the on button inactive and the off button active, so only a press that
  // changes the state is possible.
  if (on != nullptr) on->setInteractable(!is_on);
  if (off != nullptr) off->setInteractable(is_on);
}
}  // namespace

int SensitivityPercent(float stored) {
  // Ties go to the even number: 0.375 becomes 37.5 and then 38.
  return RoundHalfEven(stored * 100.0f);
}

void SettingsControls::DescribeInto(Fields& fields) {
  fields("sliderImage", sliderImage);
  fields("sliderText", sliderText);
  fields("musicOn", musicOn);
  fields("musicOff", musicOff);
  fields("soundOn", soundOn);
  fields("soundOff", soundOff);
}

void SettingsControls::WriteSensitivity(float stored) {
  if (sliderText) sliderText->setTextJoined(SensitivityPercent(stored), "%");
}

void SettingsControls::SavedSettings(const Progress& progress) {
  const float sensitivity = progress.Sensitivity();
  if (sliderImage) sliderImage->SetValueWithoutNotify(sensitivity);
  WriteSensitivity(sensitivity);
  ShowState(progress.Music(), musicOn.get(), musicOff.get());
  ShowState(progress.Sound(), soundOn.get(), soundOff.get());
}

bool SettingsControls::HandleClick(std::string_view name, Progress& progress) {
  if (name == "Sensitivity") {
    // Without a slider nothing is stored, and the label below is just rewritten from the existing
    // value.
    if (sliderImage) progress.SetSensitivity(sliderImage->value);
    WriteSensitivity(progress.Sensitivity());
  } else if (name == "MusicOn" || name == "MusicOff") {
    progress.SetMusic(name == "MusicOn" ? Progress::kOn : Progress::kOff);
    ShowState(progress.Music(), musicOn.get(), musicOff.get());
  } else if (name == "SoundOn" || name == "SoundOff") {
    progress.SetSound(name == "SoundOn" ? Progress::kOn : Progress::kOff);
    ShowState(progress.Sound(), soundOn.get(), soundOff.get());
  } else {
    return false;
  }
  return true;
}

}  // namespace fo
