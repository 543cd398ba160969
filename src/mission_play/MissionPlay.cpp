/*
 * Registers the ten component classes that MissionPlay.h brings in; a class added there needs its
 * own line here before scene data can name it.
 */
#include "mission_play/MissionPlay.h"

#include "platform/core/ComponentRegistry.h"

namespace fo {

void RegisterMissionPlayClasses() {
  RegisterComponentClass<LevelManager>();
  RegisterComponentClass<GameUI>();
  RegisterComponentClass<SuccessMenu>();
  RegisterComponentClass<FailMenu>();
  RegisterComponentClass<RateMenu>();
  RegisterComponentClass<PointerCapture>();
  RegisterComponentClass<TouchControls>();
  RegisterComponentClass<Captions>();
  RegisterComponentClass<EnemyMarkStyle>();
  RegisterComponentClass<WorldFloor>();
}

}  // namespace fo
