// The components of a running mission: the director, the heads-up display (and, as they come,
// the result screens).
#pragma once

#include "mission_play/GameUI.h"
#include "mission_play/LevelManager.h"

namespace fo {

// Makes the mission's classes known by name to scene data and automation scripts
// ("LevelManager.headshotsCounter"). Calling it again is harmless.
void RegisterMissionPlayClasses();

}  // namespace fo
