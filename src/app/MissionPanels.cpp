/*
 * Lays out the pause, success and fail panels and the rating prompt on one canvas, and ties each
 * to the menu component that runs it. BuildMissionPanels drives the order: the display must
 * already be built, because its main panel and minimap are looked up by name, and the rating
 * prompt comes last, because it writes itself into the menus of the two result panels. Every
 * builder leaves its panel inactive. The modal panels share one shape, a shade with a window as
 * first child, and later steps rely on that child order.
 */
#include "app/MissionPanels.h"

#include <array>
#include <tuple>

#include "app/FrontEndLayout.h"
#include "app/GeneratedSounds.h"
#include "app/Layout.h"
#include "app/SettingsLayout.h"
#include "front_end/PauseMenu.h"
#include "mission_play/MissionPlay.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

using layout::Place;
namespace colours = layout::colours;

// A shade over the whole screen with a window in its middle (child 0) under a title.
GameObject& AddModalPanel(GameObject& canvas, std::string name, std::string title, Vec4 titleColour,
                          Vec2 windowSize = {1000.0f, 640.0f}) {
  GameObject& panel = layout::AddPanel(canvas, std::move(name), Place::Fill(), colours::kShade);
  GameObject& window =
      layout::AddPanel(panel, "Window", Place::Centered({0.0f, 0.0f}, windowSize), colours::kPanel);
  layout::AddLabel(window, "Title", std::move(title),
                   Place::At({0.5f, 0.0f}, {0.0f, 40.0f}, {900.0f, 120.0f}), 80, titleColour);
  // Inactive from here on, so callers add their menus, sounds and buttons to a panel that is
  // already hidden.
  panel.SetActive(false);
  return panel;
}

// Holds only for panels from AddModalPanel, which adds the window before anything else. Whatever a
// caller hangs on the panel itself must come after it, or child 0 would be another object.
GameObject& WindowOf(GameObject& panel) {
  return *panel.child(0);
}

// One entry of a button row. The texts are borrowed pointers, so they must outlive the
// AddButtonRow call; the rows here pass literals.
struct RowButton {
  const char* name;
  const char* caption;
  Vec4 colour;
};

// Three buttons side by side, 380 units apart around the middle one; `at` places one by its
// offset from the middle.
void AddButtonRow(GameObject& parent, Component& target, const std::array<RowButton, 3>& buttons,
                  Place (*at)(float x), bool interactable = true) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Gives -380, 0 and 380 for i = 0, 1 and 2. The cast comes before the subtraction because i is
    // unsigned: 0 - 1 would wrap to a huge number. With buttons 340 wide, 40 units stay free
    // between neighbours.
    const float x = (static_cast<float>(i) - 1.0f) * 380.0f;
    Button& button = layout::AddButton(parent, buttons[i].name, at(x), &target, buttons[i].caption,
                                       buttons[i].colour, 48);
    if (!interactable) button.setInteractable(false);
  }
}

// The settings' pages over the three ways out of the pause.
GameObject& BuildPausePanel(GameObject& canvas, GameObject& mainPanel, GameObject& miniMap) {
  // Not made by AddModalPanel, whose title is lower and larger: here the settings pages start 130
  // units down and need the room.
  GameObject& panel = layout::AddPanel(canvas, "PausePanel", Place::Fill(), colours::kShade);
  GameObject& window = layout::AddPanel(
      panel, "Window", Place::Centered({0.0f, 0.0f}, {1760.0f, 1040.0f}), colours::kPanel);
  layout::AddLabel(window, "Title", "PAUSED",
                   Place::At({0.5f, 0.0f}, {0.0f, 20.0f}, {900.0f, 100.0f}), 72, colours::kWhite);
  panel.SetActive(false);
  PauseMenu& pause = panel.AddComponent<PauseMenu>();
  // Two references are needed because the minimap hangs from the display's canvas, not from the
  // main panel, so neither one covers the other.
  pause.mainPanel = mainPanel;
  pause.miniMap = miniMap;
  layout::AddSettingsPages(window, pause, pause.controls,
                           Place::At({0.5f, 0.0f}, {0.0f, 130.0f}, {1640.0f, 750.0f}));
  AddButtonRow(window, pause,
               {{{"Resume", "RESUME", colours::kButton},
                 {"Restart", "RESTART", colours::kButtonDark},
                 {"Menu", "MENU", colours::kButtonDark}}},
               [](float x) {
                 // The lambda must capture nothing, since AddButtonRow takes a plain function
                 // pointer.
                 return Place::At({0.5f, 1.0f}, {x, -40.0f}, {340.0f, 110.0f});
               });
  return panel;
}

// One star condition: its status mark (a cross until the condition is met), its caption and the
// obtained-against-required label.
void AddConditionRow(GameObject& window, const char* name, const char* caption, float y,
                     Ref<Image>& status, Ref<Text>& label) {
  Scene& scene = window.scene();
  const std::string row(name);
  // The mark is 60 high in a row of 80, so it sits 10 units lower to be centred: for y = 310 it
  // runs from 320 to 380 in a row from 310 to 390. Both references are outputs, bound to the
  // menu's own fields.
  status =
      &layout::AddImage(window, row + "Status", Place::TopLeft({170.0f, y + 10.0f}, {60.0f, 60.0f}),
                        layout::SpriteOf(scene, "Graphics/GamePlay/Cross"));
  layout::AddLabel(window, row + "Caption", caption, Place::TopLeft({260.0f, y}, {480.0f, 80.0f}),
                   44, colours::kMuted, TextAlignment::kMiddleLeft);
  // The value label bears the bare row name, while its neighbours add a suffix: "Killed" beside
  // "KilledStatus" and "KilledCaption".
  label = &layout::AddLabel(window, row, "0/0", Place::TopLeft({760.0f, y}, {300.0f, 80.0f}), 52,
                            colours::kWhite, TextAlignment::kMiddleLeft);
}

// Stars over the three conditions, then the reward being counted, then the ways on. The buttons
// are the panel's own children and stay disabled until the reward has been counted.
GameObject& BuildSuccessPanel(GameObject& canvas, GameUI& ui) {
  Scene& scene = canvas.scene();
  GameObject& panel = AddModalPanel(canvas, "MissionSuccess", "MISSION COMPLETE", colours::kGold,
                                    {1200.0f, 880.0f});
  SuccessMenu& success = panel.AddComponent<SuccessMenu>();
  success.gameUI = ui;
  panel.AddComponent<AudioSource>().clip = MakeMissionCompleteClip();
  success.beep = MakeBeepClip();
  GameObject& window = WindowOf(panel);
  for (int i = 0; i < 3; ++i) {
    const float x = (static_cast<float>(i) - 1.0f) * 170.0f;
    // Stars are stored from left to right, so index 0 is "Star1" at x = -170 and index 2 is
    // "Star3" at 170. All three start grey.
    success.stars.emplace_back(
        &layout::AddImage(window, "Star" + std::to_string(i + 1),
                          Place::At({0.5f, 0.0f}, {x, 150.0f}, {130.0f, 130.0f}),
                          layout::SpriteOf(scene, "Graphics/GamePlay/GreyStar")));
  }
  AddConditionRow(window, "Killed", "TARGETS KILLED", 310.0f, success.killedStatus, success.killed);
  AddConditionRow(window, "Headshots", "HEADSHOT KILLS", 400.0f, success.headshotsStatus,
                  success.headshots);
  AddConditionRow(window, "Time", "SECONDS LEFT", 490.0f, success.timeStatus, success.time);
  layout::AddImage(window, "GoldIcon", Place::TopLeft({300.0f, 610.0f}, {70.0f, 70.0f}),
                   layout::SpriteOf(scene, "Graphics/UI/Gold"), colours::kGold);
  success.goldReward = &layout::AddLabel(window, "GoldReward", "0",
                                         Place::TopLeft({380.0f, 600.0f}, {240.0f, 90.0f}), 60,
                                         colours::kGold, TextAlignment::kMiddleLeft);
  layout::AddImage(window, "CashIcon", Place::TopLeft({640.0f, 610.0f}, {70.0f, 70.0f}),
                   layout::SpriteOf(scene, "Graphics/UI/Cash"), colours::kCash);
  success.cashReward = &layout::AddLabel(window, "CashReward", "0",
                                         Place::TopLeft({720.0f, 600.0f}, {280.0f, 90.0f}), 60,
                                         colours::kCash, TextAlignment::kMiddleLeft);
  AddButtonRow(
      panel, success,
      {{{"Replay", "REPLAY", colours::kButtonDark},
        {"Menu", "MENU", colours::kButtonDark},
        {"Next", "NEXT", colours::kButton}}},
      [](float x) {
        // Measured from the middle of the screen, as the row's parent is the panel. The window
        // reaches 440 units below the middle, and the buttons, centred at 355 and 110 high, end at
        // 410, still inside it.
        return Place::Centered({x, 355.0f}, {340.0f, 110.0f});
      },
      false);
  return panel;
}

// Unlike the success panel's row, these buttons can be pressed as soon as the panel shows, as no
// reward is counted here.
GameObject& BuildFailPanel(GameObject& canvas) {
  GameObject& panel = AddModalPanel(canvas, "MissionFail", "MISSION FAILED", colours::kDanger);
  FailMenu& fail = panel.AddComponent<FailMenu>();
  panel.AddComponent<AudioSource>().clip = MakeMissionFailedClip();
  layout::AddLabel(WindowOf(panel), "Message", "REGROUP, SOLDIER. THE ENEMY STILL HOLDS THE AREA.",
                   Place::At({0.5f, 0.0f}, {0.0f, 200.0f}, {900.0f, 120.0f}), 38, colours::kMuted);
  layout::AddButton(panel, "Replay", Place::Centered({-220.0f, 180.0f}, {380.0f, 120.0f}), &fail,
                    "REPLAY", colours::kButton, 52);
  layout::AddButton(panel, "Menu", Place::Centered({220.0f, 180.0f}, {380.0f, 120.0f}), &fail,
                    "MENU", colours::kButtonDark, 52);
  return panel;
}

// The rating prompt stands over both result panels, which it replaces while it is up.
GameObject& BuildRatePrompt(GameObject& canvas, GameObject& success, GameObject& fail) {
  GameObject& panel = AddModalPanel(canvas, "RateUs", "RATE US", colours::kGold, {1000.0f, 580.0f});
  RateMenu& prompt = panel.AddComponent<RateMenu>();
  prompt.successMenu = success;
  prompt.failMenu = fail;
  layout::AddLabel(WindowOf(panel), "Message",
                   "ENJOYING FIELD OPS? TELL OTHER SOLDIERS IN THE STORE.",
                   Place::At({0.5f, 0.0f}, {0.0f, 190.0f}, {900.0f, 110.0f}), 40, colours::kWhite);
  layout::AddButton(panel, "Rate", Place::Centered({-220.0f, 150.0f}, {380.0f, 120.0f}), &prompt,
                    "RATE NOW", colours::kButton, 52);
  layout::AddButton(panel, "Later", Place::Centered({220.0f, 150.0f}, {380.0f, 120.0f}), &prompt,
                    "LATER", colours::kButtonDark, 52);
  // The link runs both ways: the prompt knows the panels it replaces, and their menus know the
  // prompt. Both panels must already carry their menus, because the lookups are used unchecked.
  success.GetComponent<SuccessMenu>()->rateUs = panel;
  fail.GetComponent<FailMenu>()->rateUs = panel;
  return panel;
}

}  // namespace

MissionPanels BuildMissionPanels(Scene& scene, GameUI& ui) {
  GameObject& canvas = layout::AddCanvas(scene, "Panels", 10);
  MissionPanels panels;
  // Both objects must exist, as the results are dereferenced at once: "MainPanel" under the
  // display's object and "MiniMapCircle" anywhere in the scene. BuildHud creates them, so it has
  // to run first.
  panels.pause = &BuildPausePanel(canvas, *ui.gameObject().FindChild("MainPanel"),
                                  *scene.Find("MiniMapCircle"));
  panels.success = &BuildSuccessPanel(canvas, ui);
  panels.fail = &BuildFailPanel(canvas);
  // The returned prompt is dropped on purpose: it is reached through the result menus' rateUs, so
  // MissionPanels has no field for it.
  BuildRatePrompt(canvas, *panels.success, *panels.fail);
  return panels;
}

}  // namespace fo
