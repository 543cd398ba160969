// The pause panel of the mission scene, shown by the heads-up display's "Pause" after it has
// frozen time: the same settings pages as the menu's settings panel (SettingsControls), and the
// ways out of the pause: resume, restart the mission, or leave for
// the menu scene. Only "Resume" and "Restart" unfreeze time; "Menu" leaves it frozen for the
// main menu's start to release. The back key ("Back": Escape, a phone's back key, a gamepad's
// Start) resumes, as "Resume" does.
#pragma once

#include <cstdint>

#include "front_end/SettingsControls.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace fo {

class PauseMenu : public Component, public ClickHandler {
 public:
  FO_COMPONENT(PauseMenu)

  Ref<GameObject> mainPanel;  // the heads-up display's panel
  Ref<GameObject> miniMap;
  SettingsControls controls;

  void Describe(Fields& fields) override;
  void OnClick(GameObject& control) override;
  void SavedSettings();

  // Each showing hides the display and the minimap and puts the stored settings on the controls.
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  void Resume();

  // The frame the panel was last shown in: the back press that showed it is not also a resume.
  std::uint64_t shownFrame_ = 0;
};

}  // namespace fo
