// The exit prompt: "Yes" quits (everything has been saved as it changed), "No" and "Cross" go
// back to the main menu. It is a purse panel too, with its own way into the store.
#pragma once

#include "front_end/PursePanel.h"

namespace fo {

class ExitMenu : public PursePanel {
 public:
  FO_COMPONENT(ExitMenu)

  Ref<GameObject> mainMenu;

  void Describe(Fields& fields) override;
  void OnClick(GameObject& control) override;

  void OnEnable() override { ShowPurse(StoreReturn::kExitMenu); }
  void OnDisable() override { HidePurse(); }
};

}  // namespace fo
