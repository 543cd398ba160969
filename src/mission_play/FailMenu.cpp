#include "mission_play/FailMenu.h"

#include "mission_play/ResultScreen.h"
#include "platform/core/Core.h"
#include "progress/Progress.h"

namespace fo {

void FailMenu::Describe(Fields& fields) {
  fields("rateUs", rateUs);
  fields("fm", fm);
}

// Once: the rating prompt hides the panel and shows it again as it was.
void FailMenu::OnCreate() {
  HideHeadsUpDisplay(scene());
  PlayOwnSound(*this);
  PreferenceStore* prefs = services().prefs;
  if (prefs != nullptr && Progress(*prefs).RateUs() == 0) {
    Start(ShowRateUS(), "ShowRateUS");
  } else {
    engine().setTimeScale(0.0f);
  }
}

// Hiding the panel stops its routines, so it comes last.
Routine FailMenu::ShowRateUS() {
  co_await Wait(kRatePromptDelay);
  engine().setTimeScale(0.0f);
  fm = true;
  if (rateUs) rateUs->SetActive(true);
  gameObject().SetActive(false);
}

void FailMenu::OnClick(GameObject& control) {
  const std::string_view name = control.name();
  if (name == "Replay") {
    engine().setTimeScale(1.0f);
    engine().LoadSceneRelative(0);
  } else if (name == "Menu") {
    engine().LoadSceneRelative(-1);
  }
}

}  // namespace fo
