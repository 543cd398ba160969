/*
 * Builds a row of five tabs and the five pages under them, and records in SettingsControls the
 * controls that are to be read or changed later. On the first three pages a PageMaker hands out
 * rows from the top down, so the order of the calls is the order on the screen. The two binding
 * pages use a tighter grid of their own, made by AddBindingPage. Tabs and pages are appended in
 * the same order, so an index means the same in both lists. The colours in the controls are read
 * while building and must be set beforehand.
 */
#include "app/SettingsLayout.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>

#include "app/FrontEndLayout.h"
#include "front_end/SettingsControls.h"

namespace fo::layout {
namespace {

constexpr float kTabHeight = 80.0f;
// Leaves 20 units free under the tabs.
constexpr float kPagesTop = 100.0f;
// Must stay larger than kRowHeight; the difference, 16, is the space between rows.
constexpr float kRowStep = 100.0f;
constexpr float kRowHeight = 84.0f;
constexpr float kFirstRow = 28.0f;
constexpr float kCaptionX = 40.0f;
// Captions take the space from kCaptionX to here less one gap, 580 units; controls run from here
// to 1580.
constexpr float kControlX = 640.0f;
constexpr float kControlWidth = 940.0f;
constexpr float kGap = 20.0f;
constexpr int kCaptionFont = 40;
constexpr int kChoiceFont = 34;
constexpr int kKeyFont = 28;
constexpr Vec4 kPageColour{0.13f, 0.17f, 0.14f, 1.0f};

// Holds references and a row counter, so it can be returned by value, but a copy counts its rows
// separately from then on.
struct PageMaker {
  GameObject& page;
  Component& panel;
  SettingsControls& controls;
  int row = 0;

  // Each call uses up a row (28, 128, 228 and so on), so a row's method calls it once and keeps
  // the result for everything on that row.
  float NextRowY() { return kFirstRow + static_cast<float>(row++) * kRowStep; }

  // Takes the row's y from the caller and does not use up a row itself.
  void Caption(const std::string& name, std::string text, float y) {
    AddLabel(page, name + "Caption", std::move(text),
             Place::TopLeft({kCaptionX, y}, {kControlX - kCaptionX - kGap, kRowHeight}),
             kCaptionFont, colours::kMuted, TextAlignment::kMiddleLeft);
  }

  Button& ChoiceButton(std::string name, std::string caption, float x, float y, float width) {
    Button& button = AddButton(page, std::move(name), Place::TopLeft({x, y}, {width, kRowHeight}),
                               &panel, std::move(caption), controls.choiceColour, kChoiceFont);
    // A disabled button here stands for the value in force, not for one that cannot be had.
    button.disabledIsChosen = true;
    return button;
  }

  void Choice(SettingChoice setting, std::string caption) {
    const float y = NextRowY();
    const std::string prefix(ChoicePrefix(setting));
    Caption(prefix, std::move(caption), y);
    const std::vector<ChoiceValue> values = ChoiceValues(setting);
    const float count = static_cast<float>(values.size());
    // The buttons share the control width but grow no wider than 300: two or three values give 300
    // each, four give (940 - 60) / 4 = 220.
    const float width = std::min(300.0f, (kControlWidth - (count - 1.0f) * kGap) / count);
    for (std::size_t i = 0; i < values.size(); ++i) {
      Button& button =
          ChoiceButton(prefix + std::string(values[i].name), std::string(values[i].caption),
                       kControlX + static_cast<float>(i) * (width + kGap), y, width);
      // The value is recorded by its index in ChoiceValues, so the order of that list matters to
      // whoever reads the choices.
      controls.choices.push_back({setting, static_cast<int>(i), button});
    }
  }

  // The preference store's on/off pairs ("MusicOn", "MusicOff").
  std::pair<Button*, Button*> StoredPair(const std::string& prefix, std::string caption) {
    const float y = NextRowY();
    Caption(prefix, std::move(caption), y);
    Button& on = ChoiceButton(prefix + "On", "ON", kControlX, y, 300.0f);
    Button& off = ChoiceButton(prefix + "Off", "OFF", kControlX + 300.0f + kGap, y, 300.0f);
    return {&on, &off};
  }

  // The range holds the least value in x and the greatest in y. The slider runs from 660 to 1340
  // and its value text from 1380 to 1580, the right edge of the control area.
  std::pair<Slider*, Text*> SliderRow(const std::string& name, std::string caption, Vec2 range,
                                      float value, const std::string& label) {
    const float y = NextRowY();
    Caption(name, std::move(caption), y);
    Slider& slider =
        AddSlider(page, name, Place::TopLeft({kControlX + 20.0f, y}, {680.0f, kRowHeight}), &panel,
                  range.x, range.y, value);
    Text& text = AddLabel(page, name + "Value", label,
                          Place::TopLeft({kControlX + 740.0f, y}, {200.0f, kRowHeight}), 44,
                          colours::kWhite, TextAlignment::kMiddleRight);
    return {&slider, &text};
  }

  void SliderSetting(SettingSlider setting, std::string caption) {
    const std::string name(SliderName(setting));
    // The low end of the range and the empty label only fill the places; the setting's present
    // value is not read here.
    const auto [slider, label] =
        SliderRow(name, std::move(caption), SliderRange(setting), SliderRange(setting).x, "");
    controls.sliders.push_back({setting, *slider, *label});
  }

  void FrameCap() {
    const float y = NextRowY();
    Caption("FrameCap", "FRAME CAP", y);
    AddButton(page, "FrameCapDown", Place::TopLeft({kControlX, y}, {120.0f, kRowHeight}), &panel,
              "<", controls.choiceColour, 48);
    // Only the text between the two buttons is recorded in the controls. The three stand 20 apart:
    // 640 to 760, 780 to 1080 and 1100 to 1220.
    controls.frameCapText =
        &AddLabel(page, "FrameCapValue", "NO CAP",
                  Place::TopLeft({kControlX + 140.0f, y}, {300.0f, kRowHeight}), 40);
    AddButton(page, "FrameCapUp", Place::TopLeft({kControlX + 460.0f, y}, {120.0f, kRowHeight}),
              &panel, ">", controls.choiceColour, 48);
  }

  // A note uses up a row like any control, but spans the caption and control columns together.
  void Note(std::string text) {
    const float y = NextRowY();
    AddLabel(page, "Note", std::move(text),
             Place::TopLeft({kCaptionX, y}, {kControlX + kControlWidth - kCaptionX, kRowHeight}),
             30, colours::kMuted, TextAlignment::kMiddleLeft);
  }
};

// The binding table's side in two columns of slots, with the notice and the reset under them.
void AddBindingPage(GameObject& page, Component& panel, SettingsControls& controls,
                    BindingSide side) {
  constexpr float kKeyRow = 48.0f;
  constexpr float kKeyHeight = 44.0f;
  constexpr float kColumn = 815.0f;
  constexpr float kCaptionWidth = 250.0f;
  constexpr float kSlotWidth = 260.0f;
  // Two columns of twelve hold 24 actions; a 25th would start a third column at x 1650.
  constexpr std::size_t kRows = 12;
  const bool pad = side == BindingSide::kPad;
  const auto actions = InputBindings::Actions();
  for (std::size_t action = 0; action < actions.size(); ++action) {
    // Fills a column downwards before starting the next: action 13 falls in the second column,
    // second row, at x 835 and y 62.
    const float x = 20.0f + static_cast<float>(action / kRows) * kColumn;
    const float y = 14.0f + static_cast<float>(action % kRows) * kKeyRow;
    const std::string id(actions[action].id);
    AddLabel(page, id + "Caption", std::string(actions[action].caption),
             Place::TopLeft({x, y}, {kCaptionWidth, kKeyHeight}), kKeyFont, colours::kMuted,
             TextAlignment::kMiddleLeft);
    // In the first column the slots start at x 280 and 550, each 260 wide with 10 between them.
    for (std::size_t slot = 0; slot < InputBindings::kSlots; ++slot) {
      const float slot_x =
          x + kCaptionWidth + 10.0f + static_cast<float>(slot) * (kSlotWidth + 10.0f);
      Button& button = AddButton(page, KeyBindingControls::SlotName(action, side, slot),
                                 Place::TopLeft({slot_x, y}, {kSlotWidth, kKeyHeight}), &panel, "-",
                                 controls.keys.slotColour, kKeyFont);
      // Relies on the button's label being its first child. The text is kept beside the button so
      // that a slot's caption can change without another search.
      Text* caption = button.gameObject().child(0)->GetComponent<Text>();
      controls.keys.slots.push_back({action, side, slot, button, caption});
    }
  }
  // Worked out from the full twelve rows, 14 + 576 + 12 = 602, so the line stays put however few
  // actions the last column holds.
  const float bottom = 14.0f + static_cast<float>(kRows) * kKeyRow + 12.0f;
  // Clear of the promotion icon in the screen's corner.
  Text& notice = AddLabel(page, pad ? "ControllerNotice" : "KeysNotice", "",
                          Place::TopLeft({60.0f, bottom}, {1200.0f, 56.0f}), kKeyFont,
                          colours::kGold, TextAlignment::kMiddleLeft);
  (pad ? controls.keys.controllerNotice : controls.keys.keysNotice) = notice;
  // Named by side, as the notice is, because both binding pages exist under the same parent at
  // once. It starts 20 to the right of the notice's end at 1260.
  AddButton(page, pad ? "ResetController" : "ResetKeys",
            Place::TopLeft({1280.0f, bottom}, {320.0f, 56.0f}), &panel, "RESET TO DEFAULTS",
            colours::kButtonDark, kKeyFont);
}

}  // namespace

// Everything is appended to the lists in `controls`, so a second call with the same one would add
// another full set behind the first.
void AddSettingsPages(GameObject& parent, Component& panel, SettingsControls& controls,
                      const Place& place) {
  GameObject& body = AddGroup(parent, "SettingsPages", place);
  const std::array<std::pair<const char*, const char*>, 5> tabs{{{"GeneralTab", "GENERAL"},
                                                                 {"GraphicsTab", "GRAPHICS"},
                                                                 {"ControlsTab", "CONTROLS"},
                                                                 {"KeysTab", "KEYS"},
                                                                 {"ControllerTab", "CONTROLLER"}}};
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    // Tabs are 300 wide at steps of 320, so the fifth ends at 1610.
    Button& tab = AddButton(
        body, tabs[i].first,
        Place::TopLeft({30.0f + static_cast<float>(i) * 320.0f, 0.0f}, {300.0f, kTabHeight}),
        &panel, tabs[i].second, controls.choiceColour, 36);
    tab.disabledIsChosen = true;
    controls.tabs.emplace_back(tab);
  }
  // Makes an empty page and a PageMaker that starts at its first row. The pages share one area, so
  // whoever uses controls.pages has to show one at a time.
  const auto page = [&](const char* name) -> PageMaker {
    GameObject& object = AddPanel(body, name, Place::Fill(), kPageColour);
    // Replaces the plain fill: the page keeps the body's full width but is kPagesTop less high,
    // the room that the tabs take.
    SetPlace(object, {.anchorMin = {0.0f, 0.0f},
                      .anchorMax = {1.0f, 1.0f},
                      .pivot = {0.5f, 1.0f},
                      .position = {0.0f, 0.0f},
                      .size = {0.0f, -kPagesTop}});
    controls.pages.emplace_back(object);
    return PageMaker{object, panel, controls};
  };

  PageMaker general = page("GeneralPage");
  const auto [sensitivity, percent] = general.SliderRow(
      "Sensitivity", "TOUCH LOOK SENSITIVITY", {kSensitivityMin, kSensitivityMax}, 0.5f, "50%");
  // This slider and its text go into their own fields, not into controls.sliders, so code that
  // walks that list does not meet them.
  controls.sliderImage = sensitivity;
  controls.sliderText = percent;
  // The pair comes back as on, then off, and the fields must be tied in that order.
  std::tie(controls.musicOn, controls.musicOff) = general.StoredPair("Music", "MUSIC");
  std::tie(controls.soundOn, controls.soundOff) = general.StoredPair("Sound", "SOUND");
  general.Choice(SettingChoice::kDifficulty, "DIFFICULTY");
  general.Choice(SettingChoice::kCaptions, "VOICE CAPTIONS");
  general.Choice(SettingChoice::kMarks, "ENEMY MARKS");

  PageMaker graphics = page("GraphicsPage");
  graphics.Choice(SettingChoice::kQuality, "QUALITY");
  graphics.Choice(SettingChoice::kWindowMode, "DISPLAY (F11)");
  graphics.Choice(SettingChoice::kVsync, "VSYNC");
  graphics.FrameCap();
  graphics.SliderSetting(SettingSlider::kFieldOfView, "FIELD OF VIEW");
  graphics.SliderSetting(SettingSlider::kInterfaceScale, "INTERFACE SCALE");

  PageMaker look = page("ControlsPage");
  look.SliderSetting(SettingSlider::kMouseSensitivity, "MOUSE SENSITIVITY");
  look.Choice(SettingChoice::kInvertMouse, "INVERT MOUSE Y");
  look.SliderSetting(SettingSlider::kPadSensitivity, "CONTROLLER SENSITIVITY");
  look.Choice(SettingChoice::kInvertPad, "INVERT CONTROLLER Y");
  look.Note("TOUCH LOOK SENSITIVITY: GENERAL PAGE. REBINDING: KEYS AND CONTROLLER PAGES.");

  // Only the page object is used here and the PageMaker is dropped at once; the reference stays
  // good because the object belongs to the scene, not to the maker.
  AddBindingPage(page("KeysPage").page, panel, controls, BindingSide::kKeyboardMouse);
  AddBindingPage(page("ControllerPage").page, panel, controls, BindingSide::kPad);
}

}  // namespace fo::layout
