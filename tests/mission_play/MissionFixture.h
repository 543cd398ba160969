// A small mission scene for the director's and the display's tests: three missions' groups (of
// 2, 5 and 0 enemies, each enemy with health, a route, the dressed model nodes and hit zones),
// three spawn points, the player, the display's labels and the panels. The game's mission scene
// has thirty of each; nothing here depends on the number.
#pragma once

#include <gtest/gtest.h>

#include "mission_play/MissionPlay.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Ui.h"
#include "progress/Progress.h"

namespace fo::testing {

// Builds a mission scene in code and drives it frame by frame on a headless runtime. Start stores
// the mission number, loads the scene and runs its first frame; Build then creates fresh objects
// and points the members at them, so a pointer copied from an earlier start must not be used
// afterwards. Kill goes through the real damage path: the enemy's death listener updates the
// target label and shows the reward before the call returns. The remaining helpers read or set the
// state of the current scene.
struct MissionFixture : ::testing::Test {
  // Indexed by mission number minus one. The zero gives a mission whose group is empty.
  static constexpr int kGroupSizes[] = {2, 5, 0};

  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:"}};
  // Built from the runtime's preferences, so it has to be declared after the runtime: members are
  // initialised in the order of declaration.
  Progress progress{runtime.prefs()};
  LevelManager* director = nullptr;
  GameUI* ui = nullptr;
  PlayerVitals* vitals = nullptr;
  LookController* look = nullptr;
  std::vector<std::shared_ptr<const Material>> uniforms;
  std::shared_ptr<const Material> skin = MakeMaterial("Skin", Vec4(1.0f));

  MissionFixture() {
    // The flags are static and would otherwise carry over from the test before.
    GameUI::doFire = GameUI::doZoom = GameUI::switchWeapon = false;
    GameUI::doCrouch = GameUI::doJump = GameUI::doSprint = false;
    LevelManager::headshotsCounter = 7;  // what a mission before left
    // One more than the five that may be worn, so that a choice from the whole list can be caught.
    for (int i = 0; i < 6; ++i)
      uniforms.push_back(MakeMaterial("Uniform" + std::to_string(i), Vec4(0.1f * i)));
    runtime.engine().AddScene("mission", [this](Scene& scene) { Build(scene); });
  }

  // Loads the scene for a mission and runs its first frame.
  void Start(int mission) {
    // Stored before the load, because the new scene reads it as it starts.
    progress.SetLevelId(mission);
    // Asked before the load, so that it tells of the earlier scene. A first load needs one frame
    // here, a replacement two: the old scene's last and the new scene's first.
    const bool replacing = runtime.engine().scene() != nullptr;
    runtime.engine().LoadScene(0);
    if (replacing) Frames(1);  // a running scene is replaced at the end of a frame
    Frames(1);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      runtime.engine().RunFrame();
  }
  const std::vector<Ref<GameObject>>& enemies() const { return director->missionEnemies(); }
  CharacterHealth& HealthOf(int enemy) const {
    return *enemies()[static_cast<std::size_t>(enemy)]->GetComponent<CharacterHealth>();
  }
  void Kill(int enemy) const {
    DamageHit hit;
    hit.damage = 1000.0f;
    hit.fromPlayer = true;
    HealthOf(enemy).ApplyDamage(hit);
  }
  // The panels are bare objects in this scene, so being active is all there is to see of them.
  bool SuccessShown() const { return director->missionSuccess->activeSelf(); }
  bool FailShown() const { return director->missionFail->activeSelf(); }
  // Sets the countdown so that its next step reads "0:00".
  void OneSecondLeft() const {
    ui->minutes = 0;
    ui->seconds = 1;
  }

 private:
  Text& Label(GameObject& parent, const char* name) {
    return parent.AddChild(name).AddComponent<Text>();
  }

  void BuildEnemy(GameObject& group, GameObject& routes, int mission, int index) {
    GameObject& enemy = group.AddChild("Soldier");
    // Asleep from the start, so that an active enemy in a test is one the director has woken.
    enemy.SetActive(false);
    auto& health = enemy.AddComponent<CharacterHealth>();
    GameObject& route = routes.AddChild("Route");
    // Every enemy gets a first waypoint of its own; mission 2's last enemy, index 4, has (20, 0,
    // 12).
    route.AddChild("Waypoint").transform().setLocalPosition({10.0f * mission, 0.0f, 3.0f * index});
    route.AddChild("Waypoint").transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    enemy.AddComponent<NpcRoute>().waypointSet = &route.AddComponent<WaypointSet>();
    // AddChild returns the new child, so the step back to the parent makes Body the second child
    // of Model, next to Armature and not below it.
    GameObject& node = enemy.AddChild("Model").AddChild("Armature").parent()->AddChild("Body");
    // The order matters: the first two parts keep their skin and the rest get the uniform. All
    // start with the skin material, so a part left undressed shows.
    for (const char* part : {"Head", "Hands", "Jacket", "Trousers", "Cap"})
      node.AddChild(part).AddComponent<SkinnedMeshRenderer>().material = skin;
    // The listener keeps its own reference to this scene's display. Reading the member instead
    // would reach whatever display a later Build had put there.
    Ref<GameUI> display(ui);
    health.AddDeathListener([display] {
      display->TargetsCounter();
      display->ShowTargetReward();
    });
  }

  // The display is created before the enemies because their death listeners refer to it, and the
  // vitals before the display that shows them.
  void Build(Scene& scene) {
    GameObject& player = scene.CreateObject("Player");
    vitals = &player.AddComponent<PlayerVitals>();
    look = &player.AddChild("CameraPivot").AddComponent<LookController>();

    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    ui = &canvas.AddComponent<GameUI>();
    GameObject& panel = canvas.AddChild("MainPanel");
    ui->bullets = &Label(panel, "Bullets");
    ui->targets = &Label(panel, "Targets");
    ui->healthText = &Label(panel, "HealthText");
    GameObject& bar = panel.AddChild("HealthImage");
    bar.AddComponent<UiRect>();
    ui->healthImage = &bar;
    ui->time = &Label(panel, "Time");
    // Only a placeholder; the start of a mission writes its own time over it, such as 2:00 for
    // mission 1.
    ui->time->text = "0:00";
    Text& reward = Label(panel, "Reward");
    reward.gameObject().AddComponent<UiRect>();
    reward.gameObject().SetActive(false);
    ui->reward = &reward;
    GameObject& pause = canvas.AddChild("PausePanel");
    pause.SetActive(false);
    ui->pause = &pause;
    ui->playerVitals = vitals;

    GameObject& manager = scene.CreateObject("LevelManager");
    director = &manager.AddComponent<LevelManager>();
    manager.AddComponent<AudioSource>().clip = MakeClip("MissionStart", 0.5f);
    director->soldierMaterials = uniforms;
    GameObject& routes = scene.CreateObject("Routes");
    for (int m = 1; m <= 3; ++m) {
      GameObject& group = manager.AddChild("Mission " + std::to_string(m));
      for (int k = 0; k < kGroupSizes[m - 1]; ++k)
        BuildEnemy(group, routes, m, k);
    }
    GameObject& points = scene.CreateObject("PlayerPoints");
    for (int m = 1; m <= 3; ++m) {
      GameObject& point = points.AddChild("Spawn");
      // Each mission has its own place and turn, so a spawn at the wrong point cannot pass
      // unnoticed.
      point.transform().setLocalPosition({-5.0f * m, 0.0f, 7.0f});
      point.transform().setLocalRotation(Euler(0.0f, 30.0f * m, 0.0f));
    }
    director->player = &player;
    director->lookController = look;
    director->playerPoints = &points;
    director->gameUI = ui;
    director->missionSuccess = &scene.CreateObject("MissionSuccess");
    director->missionSuccess->SetActive(false);
    director->missionFail = &scene.CreateObject("MissionFail");
    director->missionFail->SetActive(false);
    // The display and the director refer to each other, so this link has to wait until both exist.
    ui->levelManager = director;
  }
};

}  // namespace fo::testing
