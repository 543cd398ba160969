/*
 * Enters the kit's component classes in the component registry, one call per class.
 */
#include "platform/kit/Kit.h"

#include "platform/core/ComponentRegistry.h"

namespace fo {

// Including a header in Kit.h does not register its class; a new component needs its own line here
// before it can be found by name. NpcBrain, though included there, has no entry.
void RegisterKitClasses() {
  RegisterComponentClass<PlayerMotor>();
  RegisterComponentClass<PlayerVitals>();
  RegisterComponentClass<AimDownSights>();
  RegisterComponentClass<WeaponSway>();
  RegisterComponentClass<ViewAnimator>();
  RegisterComponentClass<OriginShifter>();
  RegisterComponentClass<PlayerAvatar>();
  RegisterComponentClass<PlayerArsenal>();
  RegisterComponentClass<WeaponHandler>();
  RegisterComponentClass<InputState>();
  RegisterComponentClass<LookController>();
  RegisterComponentClass<CharacterHealth>();
  RegisterComponentClass<HitZone>();
  RegisterComponentClass<WaypointSet>();
  RegisterComponentClass<NpcRoute>();
  RegisterComponentClass<NpcDirectory>();
  RegisterComponentClass<NpcSpawnSource>();
  RegisterComponentClass<NpcWeapon>();
  RegisterComponentClass<NpcMoveZone>();
  RegisterComponentClass<PlayerUse>();
}

}  // namespace fo
