// One firearm of the player: its number in the arsenal (the shop's numbering, 1..6), whether the
// player carries it, its magazine and reserve ammunition, what one round does and how fast it
// fires, and what others read of it while it is in hand (when it last started firing, whether it
// is heard, its melee state, where it aims).
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class WeaponHandler : public Component {
 public:
  FO_COMPONENT(WeaponHandler)

  int weaponNumber = 0;
  bool carried = false;  // the loadout marks the weapons the player owns
  int roundsInMagazine = 30;
  int magazineSize = 30;
  int reserveAmmo = 90;
  int maxReserveAmmo = 240;
  float damage = 30.0f;            // hit points one round takes before hit-zone multipliers
  float roundsPerMinute = 600.0f;  // the cyclic rate while the trigger is held
  float fireStartTime = -16.0f;    // game time of the last start of firing
  bool silentShots = false;
  float meleeSwingDelay = 0.0f;  // above 0 for a melee weapon
  bool meleeActive = false;

  void Describe(Fields& fields) override;

  // The world direction the weapon fires along: its object's forward axis.
  Vec3 AimDirection() const;
};

}  // namespace fo
