#include "app/GameSetup.h"

#include "app/BootScene.h"
#include "app/FrontEndAutomation.h"
#include "app/MenuScene.h"
#include "app/MissionAutomation.h"
#include "app/MissionScene.h"
#include "bot/BotDriver.h"
#include "front_end/FrontEnd.h"
#include "mission_play/MissionPlay.h"
#include "missions/LevelSelection.h"
#include "missions/MissionCatalogue.h"
#include "npc/Npc.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/automation/Automation.h"
#include "platform/controls/Controls.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/kit2/Kit2.h"
#include "platform/minimap/MiniMapDisplay.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Ui.h"
#include "player_view/CloseCombat.h"
#include "player_view/PlayerView.h"
#include "progress/Progress.h"
#include "progress/SaveNotice.h"
#include "rewards/_AdsManager.h"

namespace fo {

// Every class that scene data or scripts may name, one registration call per folder.
void RegisterGameClasses() {
  RegisterUiClasses();
  RegisterAudioClasses();
  RegisterAnimationClasses();
  RegisterRewardClasses();
  RegisterProgressClasses();
  RegisterFrontEndClasses();
  RegisterMissionClasses();
  RegisterKitClasses();
  RegisterKit2Classes();
  RegisterPhysicsClasses();
  RegisterNavigationClasses();
  RegisterControlClasses();
  RegisterMeshRendererClasses();
  RegisterMinimapClasses();
  RegisterMissionPlayClasses();
  RegisterCloseCombatClasses();
  RegisterPlayerViewClasses();
  RegisterBotClasses();
  RegisterNpcClasses();
}

// The build order: the game moves between scenes only relative to the running one.
void AddGameScenes(Engine& engine) {
  engine.AddScene("boot", BuildBootScene);
  engine.AddScene("menu", BuildMenuScene);
  engine.AddScene("mission", BuildMissionScene);
}

// The game's automation commands and references, one registration call per subject.
void RegisterGameCommands(ScriptRunner& runner) {
  runner.setPreferenceDefaults(
      [](PrefType, std::string_view key) { return ProgressDefaultText(key); });
  RegisterFrontEndCommands(runner);
  RegisterMissionCommands(runner);
}

bool ChooseMission(int mission, PreferenceStore& prefs) {
  const MissionTerms* terms = FindMission(mission);
  if (terms == nullptr) return false;
  LevelSelection::SetMissionTerms(*terms);
  Progress progress(prefs);
  // A mission chosen from the command line skips the menu, whose start gives the first firearm.
  progress.GiveFirstFirearm();
  progress.SetLevelId(mission);
  return true;
}

}  // namespace fo
