// The main menu, the hub of the menu scene: each button hides it and shows another panel. Its
// start steps run once per load of the menu scene: time runs again, the first firearm is owned
// from the very first run, and after a won mission's "Next" the level selection opens at once.
// The back key opens the exit prompt over it.
#pragma once

#include "front_end/PursePanel.h"

namespace fo {

class MenuUI : public PursePanel {
 public:
  FO_COMPONENT(MenuUI)

  Ref<GameObject> exit;
  Ref<GameObject> setting;
  Ref<GameObject> levelSelection;
  Ref<GameObject> weaponSelection;
  // Set by the mission scene's success panel ("Next", which names it
  // SuccessMenu::showLevelSelection), read and cleared by the next start of the menu.
  static inline bool showLevelSelection = false;

  void Describe(Fields& fields) override;
  void OnClick(GameObject& control) override;

  void OnEnable() override { ShowPurse(StoreReturn::kMainMenu); }
  void OnDisable() override { HidePurse(); }
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace fo
