/*
 * Runs the store panel, which leaves through the panel recorded by SetReturnFlag. That call has to
 * come before "Cross" is clicked; until then the initial flags decide.
 */
#include "front_end/StoreMenu.h"

#include "platform/core/Core.h"
#include "rewards/_AdsManager.h"

namespace fo {

void StoreMenu::Describe(Fields& fields) {
  fields("gold", gold);
  fields("cash", cash);
  fields("mm", mm);
  fields("em", em);
  fields("ls", ls);
  fields("sm", sm);
  fields("ws", ws);
  fields("mainMenu", mainMenu);
  fields("exitMenu", exitMenu);
  fields("levelSelection", levelSelection);
  fields("settingMenu", settingMenu);
  fields("weaponSelection", weaponSelection);
}

void StoreMenu::SetReturnFlag(StoreReturn panel) {
  mm = panel == StoreReturn::kMainMenu;
  em = panel == StoreReturn::kExitMenu;
  ls = panel == StoreReturn::kLevelSelection;
  sm = panel == StoreReturn::kSettingMenu;
  ws = panel == StoreReturn::kWeaponSelection;
}

GameObject* StoreMenu::ReturnPanel() const {
  if (mm) return mainMenu.get();
  if (em) return exitMenu.get();
  if (ls) return levelSelection.get();
  if (sm) return settingMenu.get();
  if (ws) return weaponSelection.get();
  return mainMenu.get();
}

void StoreMenu::OnClick(GameObject& control) {
  const std::string_view name = control.name();
  // "Get" is not handled here, since the store has no further shop panel to open.
  if (name == "GetReward") {
    _AdsManager::ShowRewardedVideo();
  } else if (name == "Cross") {
    SwitchTo(ReturnPanel());
  }
}

void StoreMenu::OnUpdate() {
  // Reading the store each frame keeps both labels current, which is why showing this panel skips
  // the initial label write.
  const Progress store = progress();
  UpdateGold(store.Gold());
  UpdateCash(store.Cash());
}

}  // namespace fo
