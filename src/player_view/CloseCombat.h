// Close combat and the view beyond the camera rig: the knife and melee strikes, automatic fire,
// ladders, explosions, the screen fades and the mission's fade-in.
#pragma once

#include "player_view/CameraFade1.h"
#include "player_view/CameraFade2.h"
#include "player_view/MissionFadeIn.h"

namespace fo {

// Makes these classes known by name to scene data and automation scripts ("CameraFade1.Instance").
// Calling it again is harmless.
void RegisterCloseCombatClasses();

}  // namespace fo
