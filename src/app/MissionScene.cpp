#include "app/MissionScene.h"

#include <array>

#include "app/FrontEndLayout.h"
#include "app/GeneratedSounds.h"
#include "app/LevelData.h"
#include "app/LevelPlaces.h"
#include "app/MissionHud.h"
#include "app/MissionPanels.h"
#include "app/MissionWorld.h"
#include "front_end/WeaponManager.h"
#include "mission_play/MissionPlay.h"
#include "npc/Npc.h"
#include "npc/SoldierFigure.h"
#include "platform/audio/Audio.h"
#include "platform/config/SettingsFile.h"
#include "platform/core/Core.h"
#include "platform/core/FieldData.h"
#include "platform/kit/Kit.h"
#include "platform/kit2/Kit2.h"
#include "player_view/CloseCombatRig.h"
#include "player_view/FirstPersonView.h"
#include "player_view/PlayerRig.h"
#include "progress/GameSettings.h"
#include "progress/Progress.h"

namespace fo {
namespace {

std::array<RigFirearm, kMissionFirearms.size()> RigFirearms() {
  std::array<RigFirearm, kMissionFirearms.size()> firearms{};
  for (std::size_t i = 0; i < kMissionFirearms.size(); ++i) {
    const MissionFirearm& firearm = kMissionFirearms[i];
    firearms[i] = {firearm.number,  firearm.name,   firearm.magazine,
                   firearm.reserve, firearm.damage, firearm.roundsPerMinute};
  }
  return firearms;
}

PlayerRig BuildPlayer(Scene& scene) {
  static const auto firearms = RigFirearms();
  PlayerRigSettings settings;
  settings.touchFlags = GameUI::InputFlags();
  settings.firearms = firearms;
  settings.fireSound = MakePlayerShotClip();
  settings.reloadSound = MakeReloadClip();
  Scene* owner = &scene;
  settings.storedSensitivity = [owner] {
    PreferenceStore* prefs = owner->engine().services().prefs;
    return prefs != nullptr ? Progress(*prefs).Sensitivity() : 0.5f;
  };
  settings.hipFieldOfView = [owner] {
    SettingsFile* file = owner->engine().services().settings;
    return file != nullptr ? GameSettings(*file).FieldOfView() : GameSettings::kDefaultFieldOfView;
  };
  PlayerRig rig = BuildPlayerRig(scene, settings);
  // The loadout marks the owned ones carried when the player is created, before the arsenal
  // takes its first weapon in hand.
  auto& loadout = rig.weaponHolder->AddComponent<WeaponManager>();
  for (GameObject* firearm : rig.firearms)
    loadout.weapons.emplace_back(firearm);
  return rig;
}

SoldierKit SoldierKitFor(const LevelData& level) {
  SoldierKit kit = MakeSoldierKit();
  kit.bodyMultiplier = level.soldier.bodyMultiplier;
  kit.headMultiplier = level.soldier.headMultiplier;
  kit.headSlowMotionChance = level.soldier.headSlowMotionChance;
  kit.headSlowMotionTime = level.soldier.headSlowMotionTime;
  return kit;
}

// The player as others see him in third person: the soldiers' figure in the player's colours.
void BuildPlayerFigure(GameObject& holder) {
  const SoldierKit kit = MakeSoldierKit();
  const auto fatigues = MakeMaterial("Player Fatigues", {0.33f, 0.36f, 0.22f, 1.0f});
  BuildSoldierFigure(holder, {kit.skin, kit.webbing, kit.boots, kit.gunMetal, fatigues});
}

// Each death is one more kill on the display; each counted head, one more headshot. A knife or
// a butt stroke draws blood from the zones (they are flesh) instead of leaving a mark.
void WireSoldier(const Soldier& soldier, GameUI& ui) {
  soldier.body->gameObject().setTag(std::string(HitScanner::kFleshTag));
  soldier.head->gameObject().setTag(std::string(HitScanner::kFleshTag));
  soldier.head->AddHeadshotListener([] { ++LevelManager::headshotsCounter; });
  Ref<GameUI> display(ui);
  soldier.health->AddDeathListener([display] {
    if (!display) return;
    display->TargetsCounter();
    display->ShowTargetReward();
  });
}

// A soldier of the map, its route under `routes`, its brain set as the map says. The map was
// checked when it was read, so a setting that does not go in is this build's fault: logged.
Soldier BuildMapSoldier(GameObject& group, GameObject& routes, const LevelEnemy& entry,
                        SoldierSettings& settings, const SoldierKit& kit, const std::string& tag) {
  settings.name = entry.name.empty() ? "Soldier " + tag : entry.name;
  settings.hitPoints = entry.hitPoints;
  settings.route = &BuildRoute(routes, "Route " + tag, entry.route);
  const Soldier soldier = BuildSoldier(group, settings, kit);
  if (std::string problem = ApplyFieldData(*soldier.brain, entry.ai); !problem.empty()) {
    group.scene().engine().log().Write(settings.name + ": " + problem);
  }
  return soldier;
}

// The friends of the missions that have them, beside the player's spawn point, in a squad of
// their own: outside the director's groups, so never counted among its enemies.
void BuildFriends(Scene& scene, const LevelData& level, const MaterialTable& materials,
                  const SoldierKit& kit) {
  GameObject& squad = scene.CreateObject("FriendlySquad");
  squad.AddComponent<FriendlySquad>();
  GameObject& routes = scene.CreateObject("FriendRoutes");
  SoldierSettings settings;
  settings.friendly = true;
  // The uniform the director never hands out tells friend from foe.
  if (level.uniforms.size() > LevelManager::kUniformChoices) {
    settings.uniform = Lookup(materials, level.uniforms[LevelManager::kUniformChoices]);
  }
  for (std::size_t m = 0; m < level.groups.size(); ++m) {
    const std::string mission = std::to_string(m + 1);
    GameObject& group = squad.AddChild("Mission " + mission);
    const auto& allies = level.groups[m].allies;
    for (std::size_t k = 0; k < allies.size(); ++k) {
      BuildMapSoldier(group, routes, allies[k], settings, kit,
                      "friend " + mission + "-" + std::to_string(k + 1));
    }
  }
}

// The director, its 30 groups of enemies (hidden) and their routes.
LevelManager& BuildDirector(Scene& scene, const LevelData& level, const MaterialTable& materials,
                            const SoldierKit& kit, GameUI& ui) {
  GameObject& object = scene.CreateObject("LevelManager");
  auto& director = object.AddComponent<LevelManager>();
  auto& start = object.AddComponent<AudioSource>();
  start.clip = MakeToneClip("MissionStart", 0.8f, 520.0f);
  for (const std::string& uniform : level.uniforms)
    director.soldierMaterials.push_back(Lookup(materials, uniform));

  GameObject& routes = scene.CreateObject("Routes");
  SoldierSettings settings;
  // Worn until the director dresses the soldiers of the chosen mission.
  if (!director.soldierMaterials.empty()) settings.uniform = director.soldierMaterials.front();
  for (std::size_t m = 0; m < level.groups.size(); ++m) {
    const std::string mission = std::to_string(m + 1);
    GameObject& group = object.AddChild("Mission " + mission);
    GameObject& group_routes = routes.AddChild("Mission " + mission);
    const auto& enemies = level.groups[m].enemies;
    for (std::size_t k = 0; k < enemies.size(); ++k) {
      WireSoldier(BuildMapSoldier(group, group_routes, enemies[k], settings, kit,
                                  mission + "-" + std::to_string(k + 1)),
                  ui);
    }
  }
  return director;
}

}  // namespace

void BuildMissionScene(Scene& scene) {
  BuildMissionSceneFrom(scene, MissionMap());
}

void BuildMissionSceneFrom(Scene& scene, const LevelData& level) {
  const MaterialTable materials = MaterialsOf(level);
  BuildLevelGeometry(scene, level, materials);
  BakeLevelNavigation(scene, level);
  BuildLadders(scene, level, materials);
  BuildExplosives(scene, level, materials, MakeExplosions());
  const PlayerRig rig = BuildPlayer(scene);
  rig.camera->AddComponent<PlayerUse>();
  GameObject& npc_manager = scene.CreateObject("NPC Manager");
  npc_manager.AddComponent<NpcDirectory>();
  npc_manager.AddComponent<NpcGizmos>();
  GameUI& ui = BuildHud(scene, rig);
  AddFirstPersonView(rig, *scene.Find("MainPanel"));
  const CloseCombat combat = BuildCloseCombat(
      scene, rig, {.fireControl = &GameUI::doFire, .avatarFigure = BuildPlayerFigure});
  ui.weaponSwitcher = combat.switcher;
  const MissionPanels panels = BuildMissionPanels(scene, ui);
  ui.pause = panels.pause;

  const SoldierKit kit = SoldierKitFor(level);
  LevelManager& director = BuildDirector(scene, level, materials, kit, ui);
  BuildFriends(scene, level, materials, kit);
  director.player = rig.body;
  director.lookController = rig.look;
  director.playerPoints = &BuildSpawnPoints(scene, level);
  director.gameUI = ui;
  director.missionSuccess = panels.success;
  director.missionFail = panels.fail;
  ui.levelManager = director;
  auto& floor = scene.CreateObject("WorldFloor").AddComponent<WorldFloor>();
  floor.floorHeight = LevelFloorHeight(level);
  floor.director = director;
  layout::AddSoundManager(scene, MakeMissionMusicClip(), 0.5f);
  layout::AddSaveNotice(scene);
}

}  // namespace fo
