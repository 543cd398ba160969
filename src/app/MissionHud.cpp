#include "app/MissionHud.h"

#include "app/FrontEndLayout.h"
#include "app/Layout.h"
#include "mission_play/MissionPlay.h"
#include "npc/Soldier.h"
#include "platform/controls/Controls.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/minimap/MiniMapDisplay.h"
#include "platform/ui/Ui.h"
#include "player_view/FirstPersonView.h"
#include "player_view/PlayerRig.h"
#include "progress/GameSettings.h"

namespace fo {
namespace {

using layout::Place;
namespace colours = layout::colours;

// The button comes back unwired: the caller either sets its callbacks or gives it a buttonName.
VirtualButton& AddTouchButton(GameObject& panel, std::string name, std::string caption,
                              const Place& place) {
  GameObject& object =
      layout::AddPanel(panel, std::move(name), place, {0.10f, 0.12f, 0.11f, 0.55f});
  layout::AddLabel(object, "Caption", std::move(caption), Place::Fill(), 30, colours::kWhite);
  return object.AddComponent<VirtualButton>();
}

// The controls, wired as the display's handlers expect: fire, weapon, jump and crouch copy the
// control's state (true on press, false on release); zoom and sprint toggle on each press; the
// grenade and the view switch hold their named inputs. They share a group that is shown by the
// device in use (TouchControls).
void BuildTouchControls(GameObject& main_panel, GameUI& ui) {
  GameObject& panel = layout::AddGroup(main_panel, "TouchControls", Place::Fill());
  main_panel.AddComponent<TouchControls>().controls = panel;
  GameObject& pad = layout::AddPanel(panel, "LookPad",
                                     {.anchorMin = {0.5f, 0.0f},
                                      .anchorMax = {1.0f, 1.0f},
                                      .pivot = {0.5f, 0.5f},
                                      .position = {0.0f, 0.0f},
                                      .size = {0.0f, 0.0f}},
                                     colours::kClear);
  pad.AddComponent<TouchPad>();
  // The left half walks: a finger anywhere there is a stick centred where it went down. The
  // ring shows where a thumb rests.
  GameObject& stick = layout::AddPanel(panel, "MoveStick",
                                       {.anchorMin = {0.0f, 0.0f},
                                        .anchorMax = {0.5f, 1.0f},
                                        .pivot = {0.5f, 0.5f},
                                        .position = {0.0f, 0.0f},
                                        .size = {0.0f, 0.0f}},
                                       colours::kClear);
  stick.AddComponent<TouchStick>();
  GameObject& ring = layout::AddPanel(stick, "MoveStickRing",
                                      Place::At({0.0f, 1.0f}, {230.0f, -330.0f}, {280.0f, 280.0f}),
                                      {1.0f, 1.0f, 1.0f, 0.18f});
  ring.GetComponent<Image>()->sprite = layout::SpriteOf(panel.scene(), "Graphics/UI/Ring");
  ring.GetComponent<Image>()->raycastTarget = false;

  Ref<GameUI> display(ui);
  auto copied = [display](VirtualButton& button, void (GameUI::*handler)(bool)) {
    button.onPress = [display, handler] {
      if (display) (display.get()->*handler)(true);
    };
    button.onRelease = [display, handler] {
      if (display) (display.get()->*handler)(false);
    };
  };
  auto toggled = [display](VirtualButton& button, void (GameUI::*handler)()) {
    button.onPress = [display, handler] {
      if (display) (display.get()->*handler)();
    };
  };
  const Vec2 corner{1.0f, 1.0f};
  copied(AddTouchButton(panel, "Fire", "FIRE",
                        Place::At(corner, {-150.0f, -170.0f}, {240.0f, 240.0f})),
         &GameUI::OnFire);
  toggled(AddTouchButton(panel, "Zoom", "ZOOM",
                         Place::At(corner, {-430.0f, -250.0f}, {140.0f, 140.0f})),
          &GameUI::OnZoom);
  copied(AddTouchButton(panel, "Weapon", "WEAPON",
                        Place::At(corner, {-150.0f, -450.0f}, {180.0f, 110.0f})),
         &GameUI::OnWeapon);
  copied(
      AddTouchButton(panel, "Jump", "JUMP", Place::At(corner, {-430.0f, -80.0f}, {140.0f, 140.0f})),
      &GameUI::OnJump);
  copied(AddTouchButton(panel, "Crouch", "CROUCH",
                        Place::At(corner, {-610.0f, -80.0f}, {140.0f, 140.0f})),
         &GameUI::OnCrouch);
  toggled(AddTouchButton(panel, "Sprint", "SPRINT",
                         Place::At({0.0f, 1.0f}, {520.0f, -120.0f}, {160.0f, 120.0f})),
          &GameUI::OnSprint);
  // These two hold named inputs, read like a key: the grenade beside the fire control, the view
  // switch under the pause button.
  AddTouchButton(panel, "Grenade", "GRENADE",
                 Place::At(corner, {-360.0f, -450.0f}, {200.0f, 110.0f}))
      .buttonName = InputState::kThrowGrenadeButton;
  AddTouchButton(panel, "Camera", "VIEW",
                 Place::At({1.0f, 0.0f}, {-40.0f, 160.0f}, {110.0f, 90.0f}))
      .buttonName = InputState::kCameraToggleButton;
}

void BuildHealthBar(GameObject& panel, GameUI& ui) {
  // Anchored to the bottom left corner, 40 units in from both edges.
  GameObject& back = layout::AddPanel(panel, "HealthBack",
                                      Place::At({0.0f, 1.0f}, {40.0f, -40.0f}, {440.0f, 44.0f}),
                                      {0.05f, 0.05f, 0.05f, 0.7f});
  // The coloured bar starts at the full 440 by 44 of its backing and is anchored to the backing's
  // left edge.
  GameObject& bar =
      layout::AddPanel(back, "HealthImage", Place::At({0.0f, 0.5f}, {0.0f, 0.0f}, {440.0f, 44.0f}),
                       {0.30f, 0.80f, 0.35f, 0.9f});
  // Neither image takes part in pointer hits, so the bar does not catch touches.
  bar.GetComponent<Image>()->raycastTarget = false;
  back.GetComponent<Image>()->raycastTarget = false;
  ui.healthImage = &bar;
  ui.healthText = &layout::AddLabel(back, "HealthText", "100%", Place::Fill(), 30);
}

// The round map beside the display: the map's view, the soldiers as marks, the player's arrow.
void BuildMiniMap(GameObject& canvas, const PlayerRig& rig) {
  GameObject& panel = layout::AddPanel(canvas, "MiniMapCircle",
                                       Place::At({1.0f, 0.0f}, {-180.0f, 30.0f}, {280.0f, 280.0f}),
                                       {0.05f, 0.07f, 0.05f, 0.85f});
  Scene& scene = canvas.scene();
  panel.GetComponent<Image>()->sprite = layout::SpriteOf(scene, "Graphics/UI/Circle");
  auto& map = panel.AddComponent<MiniMap>();
  map.target = rig.body;
  map.heading = rig.camera;
  // The soldiers are marks, and the player's own firearm is no part of the world's view.
  map.cullingMask = ~((1 << kSoldierHitLayer) | (1 << kFirstPersonLayer));
  map.playerMark = layout::SpriteOf(scene, "Graphics/MiniMap/Player");
  map.iconMark = layout::SpriteOf(scene, "Graphics/MiniMap/Mark");
  map.frame = layout::SpriteOf(scene, "Graphics/UI/Ring");
  map.frameColor = {0.85f, 0.88f, 0.82f, 0.9f};
  panel.AddComponent<EnemyMarkStyle>().contrastMark =
      layout::SpriteOf(scene, "Graphics/MiniMap/ContrastMark");
}

// The voices' captions, under the countdown, clear of the touch controls and the minimap, over a
// shade that keeps them readable against the sky.
void BuildCaptions(GameObject& panel, const PlayerRig& rig) {
  GameObject& box = layout::AddPanel(panel, "Captions",
                                     Place::At({0.5f, 0.0f}, {0.0f, 140.0f}, {1000.0f, 140.0f}),
                                     {0.0f, 0.0f, 0.0f, 0.55f});
  box.GetComponent<Image>()->raycastTarget = false;
  Text& label = layout::AddLabel(box, "CaptionLines", "", Place::Fill(16.0f), 34, colours::kWhite);
  auto& captions = panel.AddComponent<Captions>();
  captions.label = label;
  captions.box = box;
  captions.listener = rig.camera;
  box.SetActive(false);
}

}  // namespace

GameUI& BuildHud(Scene& scene, const PlayerRig& rig) {
  GameObject& canvas = layout::AddCanvas(scene, "Canvas");
  // Anchored to the screen's edges, the display may grow past its reference size.
  canvas.GetComponent<Canvas>()->maxInterfaceScale = GameSettings::kMaxInterfaceScale;
  auto& ui = canvas.AddComponent<GameUI>();
  ui.playerVitals = rig.vitals;
  ui.playerArsenal = rig.arsenal;

  GameObject& panel = layout::AddGroup(canvas, "MainPanel", Place::Fill());
  panel.AddComponent<PointerCapture>();
  BuildTouchControls(panel, ui);
  layout::AddLabel(panel, "TargetsCaption", "TARGETS",
                   Place::At({0.0f, 0.0f}, {40.0f, 30.0f}, {300.0f, 36.0f}), 26, colours::kMuted,
                   TextAlignment::kMiddleLeft);
  ui.targets = &layout::AddLabel(panel, "Targets", "0/0",
                                 Place::At({0.0f, 0.0f}, {40.0f, 66.0f}, {300.0f, 70.0f}), 56,
                                 colours::kWhite, TextAlignment::kMiddleLeft);
  ui.time = &layout::AddLabel(panel, "Time", "0:00",
                              Place::At({0.5f, 0.0f}, {0.0f, 30.0f}, {320.0f, 90.0f}), 68);
  // Under the minimap, kept there at any interface scale.
  ui.bullets = &layout::AddLabel(panel, "Bullets", "0/0",
                                 Place::At({1.0f, 0.0f}, {-60.0f, 262.0f}, {560.0f, 70.0f}), 52,
                                 colours::kWhite, TextAlignment::kMiddleRight);
  BuildHealthBar(panel, ui);
  layout::AddButton(panel, "Pause", Place::At({1.0f, 0.0f}, {-40.0f, 30.0f}, {110.0f, 110.0f}), &ui,
                    "II", colours::kButtonDark, 48);
  Text& reward =
      layout::AddLabel(panel, "Reward", "TARGET DOWN",
                       Place::Centered({0.0f, -220.0f}, {700.0f, 90.0f}), 60, colours::kGold);
  reward.gameObject().SetActive(false);
  ui.reward = &reward;
  BuildCaptions(panel, rig);

  BuildMiniMap(canvas, rig);
  return ui;
}

}  // namespace fo
