#include "mission_play/FailMenu.h"

#include "mission_play/ResultScreen.h"
#include "platform/core/Core.h"

namespace fo {

void FailMenu::Describe(Fields& fields) {
  fields("rateUs", rateUs);
  fields("fm", fm);
}

// Once: the rating prompt hides the panel and shows it again as it was.
void FailMenu::OnCreate() {
  HideHeadsUpDisplay(scene());
  PlayOwnSound(*this);
  FreezeOrOfferRating(*this, kRatePromptDelay, fm, rateUs);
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
