// Close combat and the view beyond the camera rig:
//
//   knife            slashes, grips, poses, the grenade throw                   (knife.h)
//   meleeWeapon      a firearm's butt stroke on `melee`                         (meleeWeapon.h)
//   AutoFireHandler  fire while a target on layer 13 is under the aim           (AutoFireHandler.h)
//   Ladder1          where a climbing body belongs on the ladder               (Ladder1.h)
//   explosionForce   a blast: sound, push, "Damage" in range                    (explosionForce.h)
//   CameraFade1/2    a camera's cover faded in or out; MissionFadeIn            (CameraFade1.h,
//   ...) BuildCloseCombat the player's close combat, put together (CloseCombatRig.h)
#pragma once

#include "player_view/AutoFireHandler.h"
#include "player_view/CameraFade1.h"
#include "player_view/CameraFade2.h"
#include "player_view/Ladder1.h"
#include "player_view/MissionFadeIn.h"
#include "player_view/explosionForce.h"
#include "player_view/knife.h"
#include "player_view/meleeWeapon.h"

namespace fo {

// Makes these classes known by name to scene data and automation scripts ("CameraFade1.Instance").
// Calling it again is harmless.
void RegisterCloseCombatClasses();

}  // namespace fo
