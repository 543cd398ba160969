/*
 * Joins the shared settings controls to the purse: showing fills both, hiding ends both, and a
 * click is offered to one after the other.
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

void SettingMenu::SavedSettings() {
  controls.SavedSettings(progress(), services());
}

void SettingMenu::OnEnable() {
  ShowPurse(StoreReturn::kSettingMenu);
  SavedSettings();
}

void SettingMenu::OnUpdate() {
  controls.Update(services());
}

void SettingMenu::OnDisable() {
  controls.Hidden(services());
  HidePurse();
}

void SettingMenu::OnClick(GameObject& control) {
  const std::string_view name = control.name();
  Progress store = progress();
  // The first to recognise the name ends the click, so "Cross" is compared only after both the
  // settings and the purse have declined it.
  if (controls.HandleClick(name, store, services()) || PurseClick(name)) return;
  if (name == "Cross") SwitchTo(mainMenu.get());
}

}  // namespace fo
