/*
 * Holds the mission display hidden while the panel is shown and gives it back on resuming. Clicks
 * go to the shared settings controls first and only then to the three ways out. The per-frame step
 * lets the back key resume, guarded by the frame number stored when the panel was enabled.
 */
#include "front_end/PauseMenu.h"

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "progress/Progress.h"

namespace fo {
namespace {
// An empty reference is skipped, so a layout may lack either object.
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void PauseMenu::Describe(Fields& fields) {
  fields("mainPanel", mainPanel);
  fields("miniMap", miniMap);
  controls.DescribeInto(fields);
}

void PauseMenu::SavedSettings() {
  if (PreferenceStore* prefs = services().prefs) {
    controls.SavedSettings(Progress(*prefs), services());
  }
}

void PauseMenu::OnEnable() {
  shownFrame_ = engine().clock().frame;
  SetShown(mainPanel, false);
  SetShown(miniMap, false);
  SavedSettings();
}

void PauseMenu::OnUpdate() {
  controls.Update(services());
  const Input* input = services().input;
  // Shown in frame 900, the panel ignores a back press read in frame 900 and resumes on one read
  // in frame 901.
  if (input != nullptr && input->GetButtonDown(Input::kBack) &&
      engine().clock().frame != shownFrame_) {
    Resume();
  }
}

void PauseMenu::OnDisable() {
  controls.Hidden(services());
}

void PauseMenu::OnClick(GameObject& control) {
  PreferenceStore* prefs = services().prefs;
  if (prefs == nullptr) return;
  const std::string_view name = control.name();
  Progress store(*prefs);
  if (controls.HandleClick(name, store, services())) return;
  if (name == "Resume") {
    Resume();
  } else if (name == "Restart") {
    engine().setTimeScale(1.0f);
    // An offset of 0 loads the running scene again; the -1 below loads the one before it in the
    // build order.
    engine().LoadSceneRelative(0);
  } else if (name == "Menu") {
    engine().LoadSceneRelative(-1);
  }
}

// Time runs again in the same step in which the display comes back.
void PauseMenu::Resume() {
  engine().setTimeScale(1.0f);
  gameObject().SetActive(false);
  SetShown(mainPanel, true);
  SetShown(miniMap, true);
}

}  // namespace fo
