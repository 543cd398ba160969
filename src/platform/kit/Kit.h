// The character kit as far as the missions use it: the player's body, vitals, weapons, input,
// look and view animation, and the NPCs' health, hit zones and routes.
//
//   PlayerMotor      the body capsule: walk, sprint, crouch, prone, jump, lean  (PlayerMotor.h)
//   PlayerVitals     hit points, damage, slow motion; time scale 1 at the start (PlayerVitals.h)
//   PlayerArsenal    the firearms numbered like the shop; the weapon in hand    (PlayerArsenal.h)
//   WeaponHandler    one firearm: rounds through the world, magazine, reload    (WeaponHandler.h)
//   AimDownSights    sights, field of view, the view's bob and roll settings    (AimDownSights.h)
//   WeaponSway       the weapon holder's sway, bob and landing dip              (WeaponSway.h)
//   ViewAnimator     the walk's bob of the view and the weapon                  (ViewAnimator.h)
//   InputState       this frame's buttons and look, from touch flags or inputs  (InputState.h)
//   LookController   base orientation plus accumulated look                     (LookController.h)
//   OriginShifter    moves the world back to the origin on large maps           (OriginShifter.h)
//   PlayerAvatar     the third-person body's data                               (PlayerAvatar.h)
//   CharacterHealth  an NPC's hit points, damage rules, death                   (CharacterHealth.h)
//   HitZone          body and head zones, multipliers, headshot kills           (HitZone.h)
//   NpcBrain         what the kit sees of an NPC's brain                        (NpcBrain.h)
//   NpcDirectory     the level's NPCs on "NPC Manager"; target choice, factions (NpcDirectory.h)
//   NpcWeapon        an NPC's gun: bursts of rays, reloading                    (NpcWeapon.h)
//   NpcSpawnSource   NPCs made and spawned during play                          (NpcSpawnSource.h)
//   NpcMoveZone      a trigger that sends NPCs or the player's followers away   (NpcMoveZone.h)
//   PlayerUse        the player's use action on what he looks at                (PlayerUse.h)
//   WaypointSet      a route of waypoint placements                             (WaypointSet.h)
//   NpcRoute         the route of an NPC without a brain                        (NpcRoute.h)
#pragma once

#include "platform/kit/AimDownSights.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/HitZone.h"
#include "platform/kit/InputState.h"
#include "platform/kit/LookController.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcDirectory.h"
#include "platform/kit/NpcMoveZone.h"
#include "platform/kit/NpcRoute.h"
#include "platform/kit/NpcSpawnSource.h"
#include "platform/kit/NpcWeapon.h"
#include "platform/kit/OriginShifter.h"
#include "platform/kit/PlayerArsenal.h"
#include "platform/kit/PlayerAvatar.h"
#include "platform/kit/PlayerMotor.h"
#include "platform/kit/PlayerUse.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/ViewAnimator.h"
#include "platform/kit/WaypointSet.h"
#include "platform/kit/WeaponHandler.h"
#include "platform/kit/WeaponSway.h"

namespace fo {

// Makes the kit's classes known by name to scene data and automation scripts. Calling it again
// is harmless.
void RegisterKitClasses();

}  // namespace fo
