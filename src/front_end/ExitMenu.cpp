/*
 * Offers each click on the exit prompt to the inherited purse handling first, and matches the
 * prompt's own button names only when that did not take it.
 */
#include "front_end/ExitMenu.h"

#include "platform/app/Application.h"
#include "platform/core/Core.h"

namespace fo {

void ExitMenu::Describe(Fields& fields) {
  fields("mainMenu", mainMenu);
  fields("gold", gold);
  fields("cash", cash);
  fields("shop", shop);
}

void ExitMenu::OnClick(GameObject& control) {
  const std::string_view name = control.name();
  if (PurseClick(name)) return;
  if (name == "Cross" || name == "No") {
    SwitchTo(mainMenu.get());
  } else if (name == "Yes") {
    if (Application* app = services().app) app->Quit();
  }
}

}  // namespace fo
