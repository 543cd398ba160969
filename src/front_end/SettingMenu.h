// The settings panel of the menu scene: the pages of SettingsControls (the look sensitivity,
// music and sound of the preference store, and the settings file's graphics, controls, bindings
// and the rest), each stored the moment it changes. The controls' logic is SettingsControls,
// shared with the pause panel; this panel adds the purse and its way back to the main menu.
#pragma once

#include "front_end/PursePanel.h"
#include "front_end/SettingsControls.h"

namespace fo {

class SettingMenu : public PursePanel {
 public:
  FO_COMPONENT(SettingMenu)

  Ref<GameObject> mainMenu;
  SettingsControls controls;

  void Describe(Fields& fields) override;
  void OnClick(GameObject& control) override;
  void SavedSettings();

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
};

}  // namespace fo
