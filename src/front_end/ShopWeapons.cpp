/*
 * Finds weapons by name or by 1-based number; both lookups return a pointer into the constant
 * table, which callers must not free.
 */
#include "front_end/ShopWeapons.h"

namespace fo {

const ShopWeapon* FindShopWeapon(std::string_view name) {
  for (const ShopWeapon& weapon : kShopWeapons) {
    if (weapon.name == name) return &weapon;
  }
  return nullptr;
}

const ShopWeapon* FindShopWeapon(int number) {
  if (number < 1 || number > kShopWeaponCount) return nullptr;
  return &kShopWeapons[static_cast<std::size_t>(number - 1)];
}

}  // namespace fo
