/*
 * Copies weapon ownership and the equipped weapon from the stored progress into the mission's
 * weapon handlers and arsenal when the component is created.
 */
#include "front_end/WeaponManager.h"

#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "progress/Progress.h"

namespace fo {

void WeaponManager::Describe(Fields& fields) {
  fields("weapons", weapons);
}

void WeaponManager::OnCreate() {
  PreferenceStore* prefs = services().prefs;
  if (prefs != nullptr) EnableSelectedWeapon(Progress(*prefs).WeaponId());
}

void WeaponManager::EnableSelectedWeapon(int weaponId) {
  PreferenceStore* prefs = services().prefs;
  if (prefs == nullptr) return;
  const Progress progress(*prefs);
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    // An empty slot or an object without a handler is skipped, and later slots keep their numbers.
    WeaponHandler* weapon = weapons[i] ? weapons[i]->GetComponent<WeaponHandler>() : nullptr;
    // Slots count from 0 and weapons from 1, so slot 2 asks about weapon 3.
    if (weapon != nullptr && progress.WeaponUnlocked(static_cast<int>(i) + 1)) {
      weapon->carried = true;
    }
  }
  if (auto* arsenal = gameObject().GetComponent<PlayerArsenal>()) {
    arsenal->startingWeapon = weaponId;
  }
}

}  // namespace fo
