/*
 * Enters the eight close-combat, fade and ladder component classes in the component registry, one
 * call each; it creates no objects and keeps no state itself.
 */
#include "player_view/CloseCombat.h"

#include "platform/core/ComponentRegistry.h"

namespace fo {

void RegisterCloseCombatClasses() {
  RegisterComponentClass<CameraFading1::CameraFade1>();
  RegisterComponentClass<CameraFading2::CameraFade2>();
  RegisterComponentClass<MissionFadeIn>();
  RegisterComponentClass<knife>();
  RegisterComponentClass<meleeWeapon>();
  RegisterComponentClass<AutoFireHandler>();
  RegisterComponentClass<Ladder1>();
  RegisterComponentClass<explosionForce>();
}

}  // namespace fo
