// The components of a running mission: the director, the heads-up display, the result screens,
// the rating prompt, the pointer capture while the mission is played, the on-screen controls
// shown by the device in use, the voices' captions, the enemy marks' style and the world's floor.
#pragma once

#include "mission_play/Captions.h"
#include "mission_play/EnemyMarkStyle.h"
#include "mission_play/FailMenu.h"
#include "mission_play/GameUI.h"
#include "mission_play/LevelManager.h"
#include "mission_play/PointerCapture.h"
#include "mission_play/RateMenu.h"
#include "mission_play/SuccessMenu.h"
#include "mission_play/TouchControls.h"
#include "mission_play/WorldFloor.h"

namespace fo {

// Makes the mission's classes known by name to scene data and automation scripts
// ("LevelManager.headshotsCounter"). Calling it again is harmless.
void RegisterMissionPlayClasses();

}  // namespace fo
