// The second weapon kit: the player's weapon switch over both sets, the knife's striker, the
// body's ladder climbing, grenades and the things that blow up.
//
//   WeaponSwitcher  both sets round the switch; ammunition table, grenades, crosshair
//   (WeaponSwitcher.h) HitScanner      the ray-cast striker and its fixed melee strike, marks
//   (HitScanner.h) BodyController  running, climbing a ladder, damage by message (BodyController.h)
//   GrenadeThrower  "throwstuff": the off hand's throw of one grenade            (GrenadeThrower.h)
//   Grenade         a thrown grenade's fuse                                      (Grenade.h)
//   Explosive       blows up when damaged enough; ExplosionMaker                 (Explosive.h)
//   SendDamage      a hit zone takes the hit, anything else "Damage"             (DamagePath.h)
#pragma once

#include "platform/kit2/BodyController.h"
#include "platform/kit2/DamagePath.h"
#include "platform/kit2/Explosive.h"
#include "platform/kit2/Grenade.h"
#include "platform/kit2/GrenadeThrower.h"
#include "platform/kit2/HitScanner.h"
#include "platform/kit2/WeaponSwitcher.h"

namespace fo {

// Makes the second kit's classes known by name to scene data and automation scripts. Calling it
// again is harmless.
void RegisterKit2Classes();

}  // namespace fo
