// The settings panel of the menu scene: look sensitivity, music and sound, each stored the
// moment it changes. The controls' logic is SettingsControls, shared with the pause panel; this
// panel adds the purse and its way back to the main menu.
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
  void SavedSettings() { controls.SavedSettings(progress()); }

  void OnEnable() override;
  void OnDisable() override { HidePurse(); }
};

}  // namespace fo
