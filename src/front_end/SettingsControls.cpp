/*
 * Carries values both ways between the settings controls and their two stores, the preference
 * store and the settings file. SavedSettings fills the controls at a showing; afterwards
 * HandleClick finds the control by its object name, stores the new value and shows what the store
 * then holds. Changes to the settings file are also applied at once. Update compares the file's
 * version with the one last shown, so changes made elsewhere reach the controls as well.
 */
#include "front_end/SettingsControls.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "front_end/SettingsEffects.h"
#include "platform/config/SettingsFile.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Services.h"
#include "platform/input/Input.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Ui.h"
#include "progress/GameSettings.h"
#include "progress/Progress.h"

namespace fo {
namespace {

// In ascending order, which FrameCapClick relies on to find the neighbour of a cap; 0 stands for
// no cap and is therefore the lowest step.
constexpr std::array<int, 6> kFrameCaps{0, 30, 60, 120, 144, 240};

// Gives the place of the current value in the list ChoiceValues returns, the same number a
// ChoiceButton carries. The enum casts hold only while those enums are numbered in the order of
// the lists.
int CurrentValue(SettingChoice choice, const GameSettings& settings) {
  switch (choice) {
    case SettingChoice::kQuality:
      return static_cast<int>(settings.Quality());
    case SettingChoice::kWindowMode:
      return settings.Fullscreen() ? 1 : 0;
    case SettingChoice::kVsync:
      // The on/off lists begin with "On", so on is 0 and off is 1; the window mode above is the
      // other way round, with fullscreen at 1.
      return settings.Vsync() ? 0 : 1;
    case SettingChoice::kInvertMouse:
      return settings.InvertMouseY() ? 0 : 1;
    case SettingChoice::kInvertPad:
      return settings.InvertGamepadY() ? 0 : 1;
    case SettingChoice::kCaptions:
      return settings.Captions() ? 0 : 1;
    case SettingChoice::kMarks:
      return static_cast<int>(settings.Marks());
    case SettingChoice::kDifficulty:
      return static_cast<int>(settings.GameDifficulty());
  }
  return 0;
}

// The inverse of CurrentValue: both must use the same numbering, or a pressed button would store
// one value and another button would be marked.
void SetValue(SettingChoice choice, int value, GameSettings& settings) {
  switch (choice) {
    case SettingChoice::kQuality:
      // The value indexes the table unchecked, so a quality button must carry a place that exists
      // in it.
      settings.SetQuality(kGraphicsQualities[static_cast<std::size_t>(value)]);
      break;
    case SettingChoice::kWindowMode:
      settings.SetFullscreen(value == 1);
      break;
    case SettingChoice::kVsync:
      settings.SetVsync(value == 0);
      break;
    case SettingChoice::kInvertMouse:
      settings.SetInvertMouseY(value == 0);
      break;
    case SettingChoice::kInvertPad:
      settings.SetInvertGamepadY(value == 0);
      break;
    case SettingChoice::kCaptions:
      settings.SetCaptions(value == 0);
      break;
    case SettingChoice::kMarks:
      settings.SetMarks(static_cast<EnemyMarks>(value));
      break;
    case SettingChoice::kDifficulty:
      settings.SetDifficulty(static_cast<Difficulty>(value));
      break;
  }
}

float SliderValue(SettingSlider slider, const GameSettings& settings) {
  switch (slider) {
    case SettingSlider::kFieldOfView:
      return settings.FieldOfView();
    case SettingSlider::kMouseSensitivity:
      return settings.MouseSensitivity();
    case SettingSlider::kPadSensitivity:
      return settings.GamepadSensitivity();
    case SettingSlider::kInterfaceScale:
      return settings.InterfaceScale();
  }
  return 0.0f;
}

// Whole degrees; sensitivities and the scale by twentieths, as the labels show them.
float Stepped(SettingSlider slider, float value) {
  if (slider == SettingSlider::kFieldOfView) return std::round(value);
  // For example, 1.23 × 20 is 24.6, which rounds to 25 and gives 1.25.
  return std::round(value * 20.0f) / 20.0f;
}

void SetSliderValue(SettingSlider slider, float value, GameSettings& settings) {
  switch (slider) {
    case SettingSlider::kFieldOfView:
      settings.SetFieldOfView(value);
      break;
    case SettingSlider::kMouseSensitivity:
      settings.SetMouseSensitivity(value);
      break;
    case SettingSlider::kPadSensitivity:
      settings.SetGamepadSensitivity(value);
      break;
    case SettingSlider::kInterfaceScale:
      settings.SetInterfaceScale(value);
      break;
  }
}

// Expects a value in the setting's own unit: degrees for the field of view, a factor for the rest.
// Only the interface scale is turned into a percentage.
void WriteSliderLabel(SettingSlider slider, float value, Text& label) {
  char text[24];
  switch (slider) {
    case SettingSlider::kFieldOfView:
      std::snprintf(text, sizeof text, "%d\u00B0", static_cast<int>(std::lround(value)));
      break;
    case SettingSlider::kInterfaceScale:
      // Rounded, not cut off, so that a product lying just under a whole number does not show one
      // percent too few.
      std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(value * 100.0f)));
      break;
    case SettingSlider::kMouseSensitivity:
    case SettingSlider::kPadSensitivity:
      // Two decimals show a twentieth exactly, as in 1.05 or 1.25.
      std::snprintf(text, sizeof text, "%.2f\u00D7", static_cast<double>(value));
      break;
  }
  label.setText(text);
}

}  // namespace

// The first half of a choice button's object name; the second half is a name from ChoiceValues.
std::string_view ChoicePrefix(SettingChoice choice) {
  switch (choice) {
    case SettingChoice::kQuality:
      return "Quality";
    case SettingChoice::kWindowMode:
      return "Window";
    case SettingChoice::kVsync:
      return "Vsync";
    case SettingChoice::kInvertMouse:
      return "InvertMouse";
    case SettingChoice::kInvertPad:
      return "InvertPad";
    case SettingChoice::kCaptions:
      return "Captions";
    case SettingChoice::kMarks:
      return "Marks";
    case SettingChoice::kDifficulty:
      return "Difficulty";
  }
  return {};
}

// The order of each list is a contract: a value's place in it is the number that CurrentValue
// returns and SetValue accepts. Reordering a list here without changing those two would make the
// captions disagree with what is stored.
std::vector<ChoiceValue> ChoiceValues(SettingChoice choice) {
  const std::vector<ChoiceValue> on_off{{"On", "ON"}, {"Off", "OFF"}};
  switch (choice) {
    case SettingChoice::kQuality:
      return {{"Low", "LOW"}, {"Medium", "MEDIUM"}, {"High", "HIGH"}, {"Auto", "AUTO"}};
    case SettingChoice::kWindowMode:
      return {{"Windowed", "WINDOW"}, {"Fullscreen", "FULLSCREEN"}};
    case SettingChoice::kMarks:
      return {{"Red", "RED DOTS"}, {"Contrast", "HIGH CONTRAST"}};
    case SettingChoice::kDifficulty:
      return {{"Easy", "EASY"}, {"Normal", "NORMAL"}, {"Hard", "HARD"}};
    // The four plain switches share the on/off list; naming them instead of using a default lets a
    // compiler warn when a new choice is left out.
    case SettingChoice::kVsync:
    case SettingChoice::kInvertMouse:
    case SettingChoice::kInvertPad:
    case SettingChoice::kCaptions:
      break;
  }
  return on_off;
}

std::string_view SliderName(SettingSlider slider) {
  switch (slider) {
    case SettingSlider::kFieldOfView:
      return "FieldOfView";
    case SettingSlider::kMouseSensitivity:
      return "MouseSensitivity";
    case SettingSlider::kPadSensitivity:
      return "PadSensitivity";
    case SettingSlider::kInterfaceScale:
      return "InterfaceScale";
  }
  return {};
}

// The limits come back as a pair, the lower one first.
Vec2 SliderRange(SettingSlider slider) {
  switch (slider) {
    case SettingSlider::kFieldOfView:
      return {GameSettings::kMinFieldOfView, GameSettings::kMaxFieldOfView};
    case SettingSlider::kMouseSensitivity:
    case SettingSlider::kPadSensitivity:
      return {GameSettings::kMinLookSensitivity, GameSettings::kMaxLookSensitivity};
    case SettingSlider::kInterfaceScale:
      return {GameSettings::kMinInterfaceScale, GameSettings::kMaxInterfaceScale};
  }
  return {0.0f, 1.0f};
}

int SensitivityPercent(float stored) {
  // Halves go to the even neighbour: 0.375 gives 37.5 and so 38, while 0.625 gives 62.5 and so 62.
  return RoundHalfEven(stored * 100.0f);
}

// The tabs, pages, choice rows, sliders and key bindings are not described here, so whoever builds
// the panel has to fill them another way.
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

// Colours the image on the button's own object; a null button or one without an image is passed
// over, so callers need not check first.
void SettingsControls::Mark(Button* button, bool chosen) const {
  if (button == nullptr) return;
  if (Image* image = button->gameObject().GetComponent<Image>()) {
    image->color = chosen ? chosenColour : choiceColour;
  }
}

// The button of the current state is the chosen one and the other one can be pressed. A stored
// text that is neither value leaves both as they are.
void SettingsControls::ShowStoredChoice(Button* on, Button* off, std::string_view stored) const {
  if (stored != Progress::kOn && stored != Progress::kOff) return;
  const bool is_on = stored == Progress::kOn;
  if (on != nullptr) on->setInteractable(!is_on);
  if (off != nullptr) off->setInteractable(is_on);
  Mark(on, is_on);
  Mark(off, !is_on);
}

// Goes over the buttons of all choices, not just one row, so the button that was in force before
// becomes pressable again in the same pass.
void SettingsControls::ShowChoices(const GameSettings& settings) const {
  for (const ChoiceButton& choice : choices) {
    // With a stored quality at place 2, the quality button carrying 2 is marked and locked, and
    // the others in its row are freed.
    const bool chosen = CurrentValue(choice.setting, settings) == choice.value;
    if (Button* button = choice.button.get()) {
      button->setInteractable(!chosen);
      Mark(button, chosen);
    }
  }
}

void SettingsControls::ShowSliders(const GameSettings& settings) const {
  for (const SliderRow& row : sliders) {
    const float value = SliderValue(row.setting, settings);
    // Set without notification, so that showing a stored value does not come back as a change to
    // be stored.
    if (row.slider) row.slider->SetValueWithoutNotify(value);
    if (row.label) WriteSliderLabel(row.setting, value, *row.label);
  }
}

void SettingsControls::ShowFrameCap(const GameSettings& settings) const {
  if (!frameCapText) return;
  const int cap = settings.FrameCap();
  if (cap == 0) {
    frameCapText->setText("NO CAP");
  } else {
    frameCapText->setTextJoined(cap, " FPS");
  }
}

// Expects an index that belongs to both a page and a tab; one that matches no page hides them all.
void SettingsControls::ShowPage(int shown) {
  page = shown;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i]) pages[i]->SetActive(static_cast<int>(i) == shown);
  }
  // Tabs get a loop of their own, so the two lists may differ in length and either may hold empty
  // references.
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const bool chosen = static_cast<int>(i) == shown;
    if (Button* tab = tabs[i].get()) tab->setInteractable(!chosen);
    Mark(tabs[i].get(), chosen);
  }
}

// Reads the preference store for the first three controls and leaves the rest to ShowSettingsFile.
// Nothing is written to either store, so it can be called again at each showing.
void SettingsControls::SavedSettings(const Progress& progress, Services& services) {
  const float sensitivity = progress.Sensitivity();
  if (sliderImage) sliderImage->SetValueWithoutNotify(sensitivity);
  WriteSensitivity(sensitivity);
  ShowStoredChoice(musicOn.get(), musicOff.get(), progress.Music());
  ShowStoredChoice(soundOn.get(), soundOff.get(), progress.Sound());
  ShowPage(0);
  ShowSettingsFile(services);
  // A binding left waiting for a key is dropped before the bindings are shown, so the rows start
  // from a settled state.
  keys.Cancel(services);
  if (services.input != nullptr) keys.Show(services.input->bindings());
}

// Without a settings file its rows keep what they show, and the recorded version stays as it is.
void SettingsControls::ShowSettingsFile(Services& services) {
  if (services.settings == nullptr) return;
  const GameSettings settings(*services.settings);
  ShowChoices(settings);
  ShowSliders(settings);
  ShowFrameCap(settings);
  // Recorded with the values just shown; Update takes a different version as the sign that the
  // rows are out of date.
  shownVersion = services.settings->version();
}

void SettingsControls::Update(Services& services) {
  keys.Update(services);
  // Comparing versions spares the rows from being rewritten in frames where the file has not
  // changed.
  if (services.settings != nullptr && services.settings->version() != shownVersion) {
    ShowSettingsFile(services);
  }
}

bool SettingsControls::ChoiceClick(std::string_view name, GameSettings& settings) {
  for (const ChoiceButton& choice : choices) {
    // The object's name is the only link between a click and its row, so names must be unique
    // among the choices: the first match wins.
    if (!choice.button || choice.button->gameObject().name() != name) continue;
    SetValue(choice.setting, choice.value, settings);
    // Read back from the settings, so the buttons show what was kept and not merely what was asked
    // for.
    ShowChoices(settings);
    return true;
  }
  return false;
}

// Takes the value from the slider itself, as the click brings only a name, and rounds it to the
// setting's step before storing it.
bool SettingsControls::SliderClick(std::string_view name, GameSettings& settings) {
  for (const SliderRow& row : sliders) {
    if (!row.slider || row.slider->gameObject().name() != name) continue;
    SetSliderValue(row.setting, Stepped(row.setting, row.slider->value), settings);
    // Puts the stored value back on the slider, so a handle let go at 1.23 moves to 1.25 if the
    // settings keep the rounded value.
    ShowSliders(settings);
    return true;
  }
  return false;
}

bool SettingsControls::FrameCapClick(std::string_view name, GameSettings& settings) {
  const bool up = name == "FrameCapUp";
  if (!up && name != "FrameCapDown") return false;
  const int cap = settings.FrameCap();
  // Starts at the current cap, so a press past either end changes nothing: 240 stays 240 going up
  // and 0 stays 0 going down.
  int next = cap;
  if (up) {
    // Walks down from 240 and keeps the last step above the cap, which is the nearest one: from 60
    // it passes 240 and 144 and ends at 120. A cap not in the table works too, 75 going up to 120.
    for (auto step = kFrameCaps.rbegin(); step != kFrameCaps.rend(); ++step) {
      if (*step > cap) next = *step;
    }
  } else {
    // The mirror of the walk above: from 60 it passes 0 and ends at 30.
    for (int step : kFrameCaps) {
      if (step < cap) next = step;
    }
  }
  settings.SetFrameCap(next);
  ShowFrameCap(settings);
  return true;
}

// Tries the groups of controls in turn and stops at the first that knows the name. A false result
// tells the panel that the name is free for its own buttons.
bool SettingsControls::HandleClick(std::string_view name, Progress& progress, Services& services) {
  if (name == "Sensitivity") {
    if (sliderImage) progress.SetSensitivity(sliderImage->value);
    // The label is written from the store after the change, and even without a slider it is
    // brought up to date.
    WriteSensitivity(progress.Sensitivity());
    return true;
  }
  if (name == "MusicOn" || name == "MusicOff") {
    progress.SetMusic(name == "MusicOn" ? Progress::kOn : Progress::kOff);
    ShowStoredChoice(musicOn.get(), musicOff.get(), progress.Music());
    return true;
  }
  if (name == "SoundOn" || name == "SoundOff") {
    progress.SetSound(name == "SoundOn" ? Progress::kOn : Progress::kOff);
    ShowStoredChoice(soundOn.get(), soundOff.get(), progress.Sound());
    return true;
  }
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    if (!tabs[i] || tabs[i]->gameObject().name() != name) continue;
    // The key rows may be about to disappear, so a binding waiting for its key must not catch a
    // press meant for another page.
    keys.Cancel(services);
    ShowPage(static_cast<int>(i));
    return true;
  }
  // Without a settings file its rows are passed over and the name still reaches the key bindings.
  if (services.settings != nullptr) {
    GameSettings settings(*services.settings);
    // The chain stops at the first row that takes the name, so one click changes at most one
    // setting.
    if (ChoiceClick(name, settings) || SliderClick(name, settings) ||
        FrameCapClick(name, settings)) {
      // Comes after the new value is in the file, and only for a click that one of the file's rows
      // took.
      ApplySettings(services);
      return true;
    }
  }
  // Last in line, so its answer also decides the result for names nobody above has recognised.
  return keys.HandleClick(name, services);
}

}  // namespace fo
