/*
 * Registers the front end's component classes in a single call. Each registration names its class
 * as a template argument and needs no object, which is why the header of every registered class is
 * included here. A new component that is to be registered along with these needs both its include
 * and its line in the function.
 */
#include "front_end/FrontEnd.h"

#include "front_end/ExitMenu.h"
#include "front_end/GamePromotion.h"
#include "front_end/InGameAds.h"
#include "front_end/Loading.h"
#include "front_end/MenuUI.h"
#include "front_end/PauseMenu.h"
#include "front_end/SettingMenu.h"
#include "front_end/SoundManager.h"
#include "front_end/StoreMenu.h"
#include "front_end/WeaponManager.h"
#include "front_end/WeaponSelection.h"
#include "platform/core/ComponentRegistry.h"

namespace fo {

void RegisterFrontEndClasses() {
  RegisterComponentClass<Loading>();
  RegisterComponentClass<MenuUI>();
  RegisterComponentClass<ExitMenu>();
  RegisterComponentClass<WeaponSelection>();
  RegisterComponentClass<SettingMenu>();
  RegisterComponentClass<SoundManager>();
  RegisterComponentClass<StoreMenu>();
  RegisterComponentClass<GamePromotion>();
  RegisterComponentClass<InGameAds>();
  RegisterComponentClass<PauseMenu>();
  RegisterComponentClass<WeaponManager>();
}

}  // namespace fo
