#include "platform/kit/WeaponHandler.h"

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace fo {

void WeaponHandler::Describe(Fields& fields) {
  fields("weaponNumber", weaponNumber);
  fields("carried", carried);
  fields("roundsInMagazine", roundsInMagazine);
  fields("magazineSize", magazineSize);
  fields("reserveAmmo", reserveAmmo);
  fields("maxReserveAmmo", maxReserveAmmo);
  fields("damage", damage);
  fields("roundsPerMinute", roundsPerMinute);
  fields("fireStartTime", fireStartTime);
  fields("silentShots", silentShots);
  fields("meleeSwingDelay", meleeSwingDelay);
  fields("meleeActive", meleeActive);
}

Vec3 WeaponHandler::AimDirection() const {
  return transform().forward();
}

}  // namespace fo
