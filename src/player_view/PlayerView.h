// The player's view: the camera rig, the builder of the whole player (PlayerRig.h), and what he
// sees of his own firearm and fire (FirstPersonView.h).
#pragma once

#include "player_view/CameraControl.h"
#include "player_view/FirstPersonView.h"
#include "player_view/ImpactMarks.h"
#include "player_view/PlayerRig.h"
#include "player_view/ViewFeedback.h"

namespace fo {

// Makes the player view's classes known by name to scene data and automation scripts. Calling
// it again is harmless.
void RegisterPlayerViewClasses();

}  // namespace fo
