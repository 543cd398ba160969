// The controls both settings panels share (the menu's settings panel and the mission's pause
// panel), and what they do, written once. Each panel describes the stored settings' fields in its
// own order with DescribeInto and hands its clicks to HandleClick before its own rows.
//
// The pages, each behind its tab (the first is shown at every showing):
//   GENERAL     the look sensitivity of the touch pad, music, sound (kept in the preference store:
//               "Sensitivity", "Music", "Sound"), the difficulty, captions, enemy marks
//   GRAPHICS    quality, window or fullscreen, vsync, a frame cap, field of view, interface scale
//   CONTROLS    mouse and controller look: sensitivity and invert
//   KEYS        the keyboard-and-mouse side of the binding table      (KeyBindingControls)
//   CONTROLLER  the controller side
// Everything but the store's three lives in the settings file (GameSettings), written at the
// change and applied at once (ApplySettings): a change on the pause panel holds from the next
// frame of the mission.
//
// A choice (on and off, low to high) is a row of buttons of which the one in force is not
// interactable and is drawn as chosen (Button::disabledIsChosen), as the store's on/off pairs are.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "front_end/KeyBindingControls.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace fo {

class Button;
class Fields;
class GameObject;
class GameSettings;
class Progress;
class Slider;
class Text;
struct Services;

enum class SettingChoice : std::uint8_t {
  kQuality,
  kWindowMode,
  kVsync,
  kInvertMouse,
  kInvertPad,
  kCaptions,
  kMarks,
  kDifficulty,
};

enum class SettingSlider : std::uint8_t {
  kFieldOfView,
  kMouseSensitivity,
  kPadSensitivity,
  kInterfaceScale,
};

// A choice's values as its buttons name them ("Quality" + "Low": "QualityLow") and show them.
struct ChoiceValue {
  std::string_view name;
  std::string_view caption;
};
std::string_view ChoicePrefix(SettingChoice choice);
std::vector<ChoiceValue> ChoiceValues(SettingChoice choice);
// The slider's object name, its range and the label's text for a value ("90°", "1.25×", "85%").
std::string_view SliderName(SettingSlider slider);
Vec2 SliderRange(SettingSlider slider);

struct ChoiceButton {
  SettingChoice setting;
  int value;  // the place of the button's value in ChoiceValues
  Ref<Button> button;
};

struct SliderRow {
  SettingSlider setting;
  Ref<Slider> slider;
  Ref<Text> label;
};

struct SettingsControls {
  Ref<Slider> sliderImage;  // the touch look sensitivity; its object is named "Sensitivity"
  Ref<Text> sliderText;     // the sensitivity as a percentage
  Ref<Button> musicOn;
  Ref<Button> musicOff;
  Ref<Button> soundOn;
  Ref<Button> soundOff;

  std::vector<Ref<Button>> tabs;  // tab i shows page i
  std::vector<Ref<GameObject>> pages;
  std::vector<ChoiceButton> choices;
  std::vector<SliderRow> sliders;
  Ref<Text> frameCapText;  // between "FrameCapDown" and "FrameCapUp"
  KeyBindingControls keys;
  Vec4 choiceColour{0.22f, 0.27f, 0.23f, 1.0f};  // a choice one may take
  Vec4 chosenColour{0.80f, 0.55f, 0.12f, 1.0f};  // the one in force
  int page = 0;                                  // the page shown
  std::uint64_t shownVersion = 0;                // of the settings file, as last shown

  // sliderImage, sliderText, musicOn, musicOff, soundOn, soundOff, in that order.
  void DescribeInto(Fields& fields);

  // Puts the stored values on the controls (sliders without sending a change) and opens the
  // first page.
  void SavedSettings(const Progress& progress, Services& services);
  // The common rows ("Sensitivity", "MusicOn", … the tabs, the settings file's rows, the
  // bindings); false for any other name.
  bool HandleClick(std::string_view name, Progress& progress, Services& services);
  // Every frame while the panel is shown: a binding waiting for its key, and the settings shown
  // again when they changed elsewhere (F11 switches the window).
  void Update(Services& services);
  // The panel is hidden: a binding still waiting for its key waits no longer.
  void Hidden(Services& services) { keys.Cancel(services); }

  // The sensitivity label's text for a stored value: value × 100, halves to even, then "%".
  void WriteSensitivity(float stored);
  void ShowPage(int shown);

 private:
  void ShowStoredChoice(Button* on, Button* off, std::string_view stored) const;
  void ShowChoices(const GameSettings& settings) const;
  void ShowSliders(const GameSettings& settings) const;
  void ShowFrameCap(const GameSettings& settings) const;
  void ShowSettingsFile(Services& services);
  bool ChoiceClick(std::string_view name, GameSettings& settings);
  bool SliderClick(std::string_view name, GameSettings& settings);
  bool FrameCapClick(std::string_view name, GameSettings& settings);
  void Mark(Button* button, bool chosen) const;
};

// Sensitivity as a whole percentage: 0.125 is 12, 0.5 is 50.
int SensitivityPercent(float stored);

}  // namespace fo
