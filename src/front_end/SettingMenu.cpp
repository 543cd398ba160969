/*
 * Passes each click to the shared settings controls first, then to the purse, and handles only
 * "Cross" itself; enabling the panel shows the purse and reloads the stored settings.
 */
#include "front_end/SettingMenu.h"

#include "platform/core/Core.h"

namespace fo {

void SettingMenu::Describe(Fields& fields) {
  fields("mainMenu", mainMenu);
  fields("gold", gold);
  fields("cash", cash);
  fields("shop", shop);
  controls.DescribeInto(fields);
}

void SettingMenu::OnEnable() {
  ShowPurse(StoreReturn::kSettingMenu);
  SavedSettings();
}

void SettingMenu::OnClick(GameObject& control) {
  const std::string_view name = control.name();
  Progress store = progress();
  if (controls.HandleClick(name, store) || PurseClick(name)) return;
  if (name == "Cross") SwitchTo(mainMenu.get());
}

}  // namespace fo
