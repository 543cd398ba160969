#include "platform/kit/Kit.h"

#include "platform/core/ComponentRegistry.h"

namespace fo {

void RegisterKitClasses() {
  RegisterComponentClass<PlayerVitals>();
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
}

}  // namespace fo
