/*
 * Routes each click by the control's object name: the inherited purse step sees the name first,
 * then the menu's own buttons switch panels or open a store page. At the start the level selection
 * replaces the menu if the static flag was left set. After that, the per-frame step only watches
 * the back key for the exit prompt.
 */
#include "front_end/MenuUI.h"

#include "front_end/StorePages.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"

namespace fo {

void MenuUI::Describe(Fields& fields) {
  fields("exit", exit);
  fields("gold", gold);
  fields("cash", cash);
  fields("shop", shop);
  fields("setting", setting);
  fields("levelSelection", levelSelection);
  fields("weaponSelection", weaponSelection);
}

void MenuUI::OnClick(GameObject& control) {
  const std::string_view name = control.name();
  if (PurseClick(name)) return;
  if (name == "Play") {
    SwitchTo(levelSelection.get());
  } else if (name == "Weapon") {
    SwitchTo(weaponSelection.get());
  } else if (name == "Setting") {
    SwitchTo(setting.get());
  } else if (name == "Shop") {
    OpenStore();
  } else if (name == "Cross") {
    SwitchTo(exit.get());
  } else if (name == "Rate") {
    OpenStorePage(services().app, engine().log(), StorePage::kGameStorePage);
  } else if (name == "More") {
    OpenStorePage(services().app, engine().log(), StorePage::kDeveloperPage);
  }
}

void MenuUI::OnStart() {
  engine().setTimeScale(1.0f);
  progress().GiveFirstFirearm();
  if (showLevelSelection) {
    // Cleared before the switch: a static flag outlives the scene, and left set it would open the
    // level selection at the next start too.
    showLevelSelection = false;
    SwitchTo(levelSelection.get());
  }
}

// The back key shows the prompt over the menu, which stays shown beneath it.
void MenuUI::OnUpdate() {
  const Input* input = services().input;
  // A press while the prompt is already active changes nothing here.
  if (input != nullptr && input->BackKey() && exit && !exit->activeInHierarchy()) {
    exit->SetActive(true);
  }
}

}  // namespace fo
