/*
 * Registers the kit's component classes one by one; a class added to the kit needs its own line
 * here.
 */
#include "platform/kit2/Kit2.h"

#include "platform/core/ComponentRegistry.h"

namespace fo {

void RegisterKit2Classes() {
  RegisterComponentClass<WeaponSwitcher>();
  RegisterComponentClass<HitScanner>();
  RegisterComponentClass<BodyController>();
  RegisterComponentClass<GrenadeThrower>();
  RegisterComponentClass<Grenade>();
  RegisterComponentClass<Explosive>();
}

}  // namespace fo
