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
  RegisterComponentClass<WorldFloor>();
}

}  // namespace fo
