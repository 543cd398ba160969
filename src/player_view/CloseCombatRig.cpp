#include "player_view/CloseCombatRig.h"

#include "platform/core/Core.h"
#include "player_view/CloseCombat.h"
#include "player_view/PlayerRig.h"

namespace fo {

void BuildCloseCombat(Scene& /*scene*/, const PlayerRig& rig) {
  GameObject& camera = *rig.camera;
  camera.AddComponent<CameraFading1::CameraFade1>();
  camera.AddComponent<CameraFading2::CameraFade2>();
  camera.AddComponent<MissionFadeIn>();
}

}  // namespace fo
