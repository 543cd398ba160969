#include "app/MissionScene.h"

#include <array>
#include <map>
#include <tuple>

#include "app/FrontEndLayout.h"
#include "app/GeneratedSounds.h"
#include "app/Layout.h"
#include "app/LevelData.h"
#include "front_end/PauseMenu.h"
#include "front_end/SoundManager.h"
#include "front_end/WeaponManager.h"
#include "mission_play/MissionPlay.h"
#include "platform/audio/Audio.h"
#include "platform/controls/Controls.h"
#include "platform/kit/Kit.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "progress/Progress.h"

namespace fo {
namespace {

using layout::Place;
namespace colours = layout::colours;

// Objects of the world that the scene's parts are wired to one another through.
struct PlayerRig {
  GameObject* body = nullptr;
  PlayerVitals* vitals = nullptr;
  PlayerArsenal* arsenal = nullptr;
  InputState* input = nullptr;
  LookController* look = nullptr;
};

struct Panels {
  GameObject* pause = nullptr;
  GameObject* success = nullptr;
  GameObject* fail = nullptr;
};

using MaterialTable = std::map<std::string, std::shared_ptr<const Material>, std::less<>>;

constexpr int kAutoFireLayer = 13;

MaterialTable MaterialsOf(const LevelData& level) {
  MaterialTable table;
  for (const LevelMaterial& material : level.materials)
    table.emplace(material.name, MakeMaterial(material.name, material.color));
  return table;
}

std::shared_ptr<const Material> Lookup(const MaterialTable& table, std::string_view name) {
  auto found = table.find(name);
  return found != table.end() ? found->second : nullptr;
}

// ---- the world ----

void BuildLevelGeometry(Scene& scene, const LevelData& level, const MaterialTable& materials) {
  GameObject& root = scene.CreateObject("Level");
  for (std::size_t i = 0; i < level.boxes.size(); ++i) {
    const LevelBox& box = level.boxes[i];
    std::string name = box.name.empty()
                           ? std::string(LevelBoxKindName(box.kind)) + " " + std::to_string(i + 1)
                           : box.name;
    GameObject& object = root.AddChild(std::move(name));
    object.transform().setLocalPosition(box.position);
    object.transform().setLocalRotation(Euler(0.0f, box.yaw, 0.0f));
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.size = box.size;
    renderer.material = Lookup(materials, box.material);
  }
}

PlayerRig BuildPlayer(Scene& scene) {
  PlayerRig rig;
  GameObject& body = scene.CreateObject("Player");
  body.setTag("Player");
  rig.body = &body;
  rig.vitals = &body.AddComponent<PlayerVitals>();
  rig.input = &body.AddComponent<InputState>();
  rig.input->touchFlags = GameUI::InputFlags();
  InputState* input = rig.input;
  rig.input->storedSensitivity = [input] {
    PreferenceStore* prefs = input->services().prefs;
    return prefs != nullptr ? Progress(*prefs).Sensitivity() : 0.5f;
  };

  GameObject& pivot = body.AddChild("CameraPivot");
  pivot.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
  rig.look = &pivot.AddComponent<LookController>();
  rig.look->inputState = rig.input;
  GameObject& camera = pivot.AddChild("Main Camera");
  camera.setTag("MainCamera");
  camera.AddComponent<Camera>();
  camera.AddComponent<AudioListener>();

  GameObject& holder = camera.AddChild("Weapons");
  holder.transform().setLocalPosition({0.25f, -0.25f, 0.5f});
  rig.vitals->weaponObj = &holder;
  rig.arsenal = &holder.AddComponent<PlayerArsenal>();
  rig.arsenal->inputState = rig.input;
  // The loadout marks the owned ones carried when the player is created, before the arsenal
  // takes its first weapon in hand.
  auto& loadout = holder.AddComponent<WeaponManager>();
  for (const MissionFirearm& firearm : kMissionFirearms) {
    GameObject& object = holder.AddChild(std::string(firearm.name));
    auto& weapon = object.AddComponent<WeaponHandler>();
    weapon.weaponNumber = firearm.number;
    weapon.roundsInMagazine = weapon.magazineSize = firearm.magazine;
    weapon.reserveAmmo = firearm.reserve;
    weapon.damage = firearm.damage;
    weapon.roundsPerMinute = firearm.roundsPerMinute;
    rig.arsenal->weapons.emplace_back(weapon);
    loadout.weapons.emplace_back(object);
  }
  return rig;
}

WaypointSet& BuildRoute(GameObject& routes, std::string name, const std::vector<Vec3>& waypoints) {
  GameObject& route = routes.AddChild(std::move(name));
  auto& set = route.AddComponent<WaypointSet>();
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    GameObject& point = route.AddChild("Waypoint " + std::to_string(i + 1));
    point.transform().setLocalPosition(waypoints[i]);
  }
  set.CollectChildren();
  return set;
}

// ---- an enemy soldier ----

struct SoldierLook {
  std::shared_ptr<const Material> skin = MakeMaterial("Skin", {0.76f, 0.57f, 0.45f, 1.0f});
  std::shared_ptr<const Material> webbing = MakeMaterial("Webbing", {0.12f, 0.12f, 0.10f, 1.0f});
  std::shared_ptr<const AudioClip> headShot = MakeToneClip("HeadShot", 0.25f, 1320.0f);
};

void PutOnLayer(GameObject& object, int layer) {
  object.setLayer(layer);
  for (std::size_t i = 0; i < object.childCount(); ++i)
    PutOnLayer(*object.child(i), layer);
}

GameObject& AddMesh(GameObject& parent, std::string name, Vec3 centre, Vec3 size,
                    std::shared_ptr<const Material> material) {
  GameObject& part = parent.AddChild(std::move(name));
  part.transform().setLocalPosition(centre);
  auto& mesh = part.AddComponent<SkinnedMeshRenderer>();
  mesh.size = size;
  mesh.material = std::move(material);
  return part;
}

// Child 0 is the model; its child 1 is the node whose children from position 2 on wear the
// uniform the director picks (children 0 and 1 keep their own look).
void BuildSoldierModel(GameObject& enemy, const SoldierLook& look,
                       const std::shared_ptr<const Material>& uniform) {
  GameObject& model = enemy.AddChild("Model");
  model.AddChild("Armature");
  GameObject& body = model.AddChild("Body");
  AddMesh(body, "Head", {0.0f, 1.68f, 0.0f}, {0.24f, 0.28f, 0.24f}, look.skin);
  AddMesh(body, "Webbing", {0.0f, 1.22f, 0.0f}, {0.54f, 0.22f, 0.34f}, look.webbing);
  AddMesh(body, "Jacket", {0.0f, 1.25f, 0.0f}, {0.5f, 0.6f, 0.3f}, uniform);
  AddMesh(body, "Trousers", {0.0f, 0.5f, 0.0f}, {0.44f, 0.9f, 0.28f}, uniform);
  AddMesh(body, "Cap", {0.0f, 1.86f, 0.0f}, {0.27f, 0.1f, 0.27f}, uniform);
}

HitZone& AddZone(GameObject& enemy, std::string name, Vec3 centre, CharacterHealth& health,
                 float multiplier) {
  GameObject& object = enemy.AddChild(std::move(name));
  object.transform().setLocalPosition(centre);
  auto& zone = object.AddComponent<HitZone>();
  zone.health = health;
  zone.damageMultiplier = multiplier;
  return zone;
}

void BuildEnemy(GameObject& group, std::string name, const LevelEnemy& data,
                const LevelSoldier& soldier, WaypointSet& route, const SoldierLook& look,
                const std::shared_ptr<const Material>& uniform, GameUI& ui) {
  GameObject& enemy = group.AddChild(std::move(name));
  enemy.SetActive(false);
  auto& health = enemy.AddComponent<CharacterHealth>();
  health.hitPoints = health.maxHitPoints = data.hitPoints;
  enemy.AddComponent<NpcRoute>().waypointSet = route;
  BuildSoldierModel(enemy, look, uniform);

  AddZone(enemy, "BodyZone", {0.0f, 1.0f, 0.0f}, health, soldier.bodyMultiplier);
  HitZone& head = AddZone(enemy, "HeadZone", {0.0f, 1.7f, 0.0f}, health, soldier.headMultiplier);
  head.headShotSound = look.headShot;
  head.slowMotionChance = soldier.headSlowMotionChance;
  head.slowMotionTime = soldier.headSlowMotionTime;
  auto& voice = head.gameObject().AddComponent<AudioSource>();
  voice.spatialBlend = 1.0f;
  head.AddHeadshotListener([] { ++LevelManager::headshotsCounter; });
  PutOnLayer(enemy, kAutoFireLayer);

  Ref<GameUI> display(ui);
  health.AddDeathListener([display] {
    if (!display) return;
    display->TargetsCounter();
    display->ShowTargetReward();
  });
}

// The director, its 30 groups of enemies (hidden) and their routes.
LevelManager& BuildDirector(Scene& scene, const LevelData& level, const MaterialTable& materials,
                            GameUI& ui) {
  GameObject& object = scene.CreateObject("LevelManager");
  auto& director = object.AddComponent<LevelManager>();
  auto& start = object.AddComponent<AudioSource>();
  start.clip = MakeToneClip("MissionStart", 0.8f, 520.0f);
  for (const std::string& uniform : level.uniforms)
    director.soldierMaterials.push_back(Lookup(materials, uniform));

  GameObject& routes = scene.CreateObject("Routes");
  const SoldierLook look;
  // Worn until the director dresses the soldiers of the chosen mission.
  std::shared_ptr<const Material> first_uniform;
  if (!director.soldierMaterials.empty()) first_uniform = director.soldierMaterials.front();
  for (std::size_t m = 0; m < level.groups.size(); ++m) {
    const std::string mission = std::to_string(m + 1);
    GameObject& group = object.AddChild("Mission " + mission);
    GameObject& group_routes = routes.AddChild("Mission " + mission);
    const auto& enemies = level.groups[m].enemies;
    for (std::size_t k = 0; k < enemies.size(); ++k) {
      const std::string tag = mission + "-" + std::to_string(k + 1);
      const LevelEnemy& enemy = enemies[k];
      WaypointSet& route = BuildRoute(group_routes, "Route " + tag, enemy.route);
      BuildEnemy(group, enemy.name.empty() ? "Soldier " + tag : enemy.name, enemy, level.soldier,
                 route, look, first_uniform, ui);
    }
  }
  return director;
}

GameObject& BuildSpawnPoints(Scene& scene, const LevelData& level) {
  GameObject& points = scene.CreateObject("PlayerPoints");
  for (std::size_t i = 0; i < level.spawnPoints.size(); ++i) {
    GameObject& point = points.AddChild("Spawn " + std::to_string(i + 1));
    point.transform().setLocalPosition(level.spawnPoints[i].position);
    point.transform().setLocalRotation(Euler(level.spawnPoints[i].rotation));
  }
  return points;
}

// ---- the heads-up display ----

VirtualButton& AddTouchButton(GameObject& panel, std::string name, std::string caption,
                              const Place& place) {
  GameObject& object =
      layout::AddPanel(panel, std::move(name), place, {0.10f, 0.12f, 0.11f, 0.55f});
  layout::AddLabel(object, "Caption", std::move(caption), Place::Fill(), 30, colours::kWhite);
  return object.AddComponent<VirtualButton>();
}

// The six controls, wired as the display's handlers expect: fire, weapon, jump and crouch copy
// the control's state (true on press, false on release); zoom and sprint toggle on each press.
void BuildTouchControls(GameObject& panel, GameUI& ui) {
  GameObject& pad = layout::AddPanel(panel, "LookPad",
                                     {.anchorMin = {0.5f, 0.0f},
                                      .anchorMax = {1.0f, 1.0f},
                                      .pivot = {0.5f, 0.5f},
                                      .position = {0.0f, 0.0f},
                                      .size = {0.0f, 0.0f}},
                                     colours::kClear);
  pad.AddComponent<TouchPad>();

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
}

void BuildHealthBar(GameObject& panel, GameUI& ui) {
  GameObject& back = layout::AddPanel(panel, "HealthBack",
                                      Place::At({0.0f, 1.0f}, {40.0f, -40.0f}, {440.0f, 44.0f}),
                                      {0.05f, 0.05f, 0.05f, 0.7f});
  GameObject& bar =
      layout::AddPanel(back, "HealthImage", Place::At({0.0f, 0.5f}, {0.0f, 0.0f}, {440.0f, 44.0f}),
                       {0.30f, 0.80f, 0.35f, 0.9f});
  bar.GetComponent<Image>()->raycastTarget = false;
  back.GetComponent<Image>()->raycastTarget = false;
  ui.healthImage = &bar;
  ui.healthText = &layout::AddLabel(back, "HealthText", "100%", Place::Fill(), 30);
}

GameUI& BuildHud(Scene& scene, const PlayerRig& rig) {
  GameObject& canvas = layout::AddCanvas(scene, "Canvas");
  auto& ui = canvas.AddComponent<GameUI>();
  ui.playerVitals = rig.vitals;
  ui.playerArsenal = rig.arsenal;

  GameObject& panel = layout::AddGroup(canvas, "MainPanel", Place::Fill());
  BuildTouchControls(panel, ui);
  layout::AddLabel(panel, "TargetsCaption", "TARGETS",
                   Place::At({0.0f, 0.0f}, {40.0f, 30.0f}, {300.0f, 36.0f}), 26, colours::kMuted,
                   TextAlignment::kMiddleLeft);
  ui.targets = &layout::AddLabel(panel, "Targets", "0/0",
                                 Place::At({0.0f, 0.0f}, {40.0f, 66.0f}, {300.0f, 70.0f}), 56,
                                 colours::kWhite, TextAlignment::kMiddleLeft);
  ui.time = &layout::AddLabel(panel, "Time", "0:00",
                              Place::At({0.5f, 0.0f}, {0.0f, 30.0f}, {320.0f, 90.0f}), 68);
  ui.bullets = &layout::AddLabel(panel, "Bullets", "0/0",
                                 Place::At({1.0f, 1.0f}, {-60.0f, -580.0f}, {300.0f, 70.0f}), 52,
                                 colours::kWhite, TextAlignment::kMiddleRight);
  BuildHealthBar(panel, ui);
  layout::AddButton(panel, "Pause", Place::At({1.0f, 0.0f}, {-40.0f, 30.0f}, {110.0f, 110.0f}), &ui,
                    "II", colours::kButtonDark, 48);
  Text& reward =
      layout::AddLabel(panel, "Reward", "TARGET DOWN",
                       Place::Centered({0.0f, -220.0f}, {700.0f, 90.0f}), 60, colours::kGold);
  reward.gameObject().SetActive(false);
  ui.reward = &reward;

  layout::AddPanel(canvas, "MiniMapCircle",
                   Place::At({1.0f, 0.0f}, {-180.0f, 30.0f}, {280.0f, 280.0f}),
                   {0.08f, 0.10f, 0.09f, 0.6f});
  return ui;
}

// ---- panels over the display: each builder on its own, for the panels' own layouts to grow ----

// A shade over the whole screen with a window in its middle (child 0) under a title.
GameObject& AddModalPanel(GameObject& canvas, std::string name, std::string title, Vec4 titleColour,
                          Vec2 windowSize = {1000.0f, 640.0f}) {
  GameObject& panel = layout::AddPanel(canvas, std::move(name), Place::Fill(), colours::kShade);
  GameObject& window =
      layout::AddPanel(panel, "Window", Place::Centered({0.0f, 0.0f}, windowSize), colours::kPanel);
  layout::AddLabel(window, "Title", std::move(title),
                   Place::At({0.5f, 0.0f}, {0.0f, 40.0f}, {900.0f, 120.0f}), 80, titleColour);
  panel.SetActive(false);
  return panel;
}

GameObject& WindowOf(GameObject& panel) {
  return *panel.child(0);
}

// A caption on the left of a row of the window.
void AddRowCaption(GameObject& window, std::string name, std::string caption, float y, float height,
                   float width = 420.0f) {
  layout::AddLabel(window, std::move(name), std::move(caption),
                   Place::TopLeft({80.0f, y}, {width, height}), 44, colours::kMuted,
                   TextAlignment::kMiddleLeft);
}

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
    const float x = (static_cast<float>(i) - 1.0f) * 380.0f;
    Button& button = layout::AddButton(parent, buttons[i].name, at(x), &target, buttons[i].caption,
                                       buttons[i].colour, 48);
    if (!interactable) button.setInteractable(false);
  }
}

// The settings rows and the three ways out of the pause. The slider ends below 1.0: the touch
// look divides by 100 less the percentage, as on the settings panel.
GameObject& BuildPausePanel(GameObject& canvas, GameObject& mainPanel, GameObject& miniMap) {
  GameObject& panel =
      AddModalPanel(canvas, "PausePanel", "PAUSED", colours::kWhite, {1200.0f, 860.0f});
  PauseMenu& pause = panel.AddComponent<PauseMenu>();
  pause.mainPanel = mainPanel;
  pause.miniMap = miniMap;
  GameObject& window = WindowOf(panel);
  AddRowCaption(window, "SensitivityCaption", "LOOK SENSITIVITY", 170.0f, 70.0f, 820.0f);
  pause.controls.sliderImage =
      &layout::AddSlider(window, "Sensitivity", Place::TopLeft({80.0f, 250.0f}, {820.0f, 70.0f}),
                         &pause, layout::kSensitivityMin, layout::kSensitivityMax, 0.5f);
  pause.controls.sliderText = &layout::AddLabel(
      window, "SensitivityValue", "50%", Place::TopLeft({940.0f, 250.0f}, {180.0f, 70.0f}), 48);
  auto pair = [&](const char* caption_name, const char* caption, const char* on, const char* off,
                  float y) -> std::pair<Button*, Button*> {
    AddRowCaption(window, caption_name, caption, y, 110.0f);
    return {
        &layout::AddButton(window, on, Place::TopLeft({520.0f, y}, {280.0f, 110.0f}), &pause, "ON"),
        &layout::AddButton(window, off, Place::TopLeft({840.0f, y}, {280.0f, 110.0f}), &pause,
                           "OFF")};
  };
  std::tie(pause.controls.musicOn, pause.controls.musicOff) =
      pair("MusicCaption", "MUSIC", "MusicOn", "MusicOff", 370.0f);
  std::tie(pause.controls.soundOn, pause.controls.soundOff) =
      pair("SoundCaption", "SOUND", "SoundOn", "SoundOff", 510.0f);
  AddButtonRow(window, pause,
               {{{"Resume", "RESUME", colours::kButton},
                 {"Restart", "RESTART", colours::kButtonDark},
                 {"Menu", "MENU", colours::kButtonDark}}},
               [](float x) {
                 return Place::At({0.5f, 1.0f}, {x, -50.0f}, {340.0f, 110.0f});
               });
  return panel;
}

// One star condition: its status mark (a cross until the condition is met), its caption and the
// obtained-against-required label.
void AddConditionRow(GameObject& window, const char* name, const char* caption, float y,
                     Ref<Image>& status, Ref<Text>& label) {
  Scene& scene = window.scene();
  const std::string row(name);
  status =
      &layout::AddImage(window, row + "Status", Place::TopLeft({170.0f, y + 10.0f}, {60.0f, 60.0f}),
                        layout::SpriteOf(scene, "Graphics/GamePlay/Cross"));
  layout::AddLabel(window, row + "Caption", caption, Place::TopLeft({260.0f, y}, {480.0f, 80.0f}),
                   44, colours::kMuted, TextAlignment::kMiddleLeft);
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
        return Place::Centered({x, 355.0f}, {340.0f, 110.0f});
      },
      false);
  return panel;
}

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
  success.GetComponent<SuccessMenu>()->rateUs = panel;
  fail.GetComponent<FailMenu>()->rateUs = panel;
  return panel;
}

Panels BuildPanels(Scene& scene, GameUI& ui) {
  GameObject& canvas = layout::AddCanvas(scene, "Panels", 10);
  Panels panels;
  panels.pause = &BuildPausePanel(canvas, *ui.gameObject().FindChild("MainPanel"),
                                  *scene.Find("MiniMapCircle"));
  panels.success = &BuildSuccessPanel(canvas, ui);
  panels.fail = &BuildFailPanel(canvas);
  BuildRatePrompt(canvas, *panels.success, *panels.fail);
  return panels;
}

}  // namespace

void BuildMissionScene(Scene& scene) {
  BuildMissionSceneFrom(scene, MissionMap());
}

void BuildMissionSceneFrom(Scene& scene, const LevelData& level) {
  const MaterialTable materials = MaterialsOf(level);
  BuildLevelGeometry(scene, level, materials);
  const PlayerRig rig = BuildPlayer(scene);
  scene.CreateObject("NPC Manager");
  GameUI& ui = BuildHud(scene, rig);
  const Panels panels = BuildPanels(scene, ui);
  ui.pause = panels.pause;

  LevelManager& director = BuildDirector(scene, level, materials, ui);
  director.player = rig.body;
  director.lookController = rig.look;
  director.playerPoints = &BuildSpawnPoints(scene, level);
  director.gameUI = ui;
  director.missionSuccess = panels.success;
  director.missionFail = panels.fail;
  ui.levelManager = director;
  layout::AddSoundManager(scene, MakeMissionMusicClip(), 0.5f);
}

}  // namespace fo
