#include "front_end/SettingMenu.h"

#include "platform/core/Core.h"
#include "rewards/_AdsManager.h"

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
  if (controls.HandleClick(name, store)) return;
  if (name == "Cross") {
    SwitchTo(mainMenu.get());
  } else if (name == "Get") {
    OpenStore();
  } else if (name == "GetReward") {
    _AdsManager::ShowRewardedVideo();
  }
}

}  // namespace fo
