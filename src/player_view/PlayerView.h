// The player's view: the camera rig, and the builder of the whole player (PlayerRig.h).
#pragma once

#include "player_view/CameraControl.h"
#include "player_view/PlayerRig.h"

namespace fo {

// Makes the player view's classes known by name to scene data and automation scripts. Calling
// it again is harmless.
void RegisterPlayerViewClasses();

}  // namespace fo
