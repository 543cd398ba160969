/*
 * Sorts clicks by control name, hides the prompt, and brings back the result panel whose own flag
 * says that it opened the prompt.
 */
#include "mission_play/RateMenu.h"

#include "front_end/StorePages.h"
#include "mission_play/FailMenu.h"
#include "mission_play/SuccessMenu.h"
#include "platform/core/Core.h"
#include "progress/Progress.h"

namespace fo {

void RateMenu::Describe(Fields& fields) {
  fields("successMenu", successMenu);
  fields("failMenu", failMenu);
}

void RateMenu::OnClick(GameObject& control) {
  const std::string_view name = control.name();
  if (name == "Rate") {
    Rate();
  } else if (name == "Later") {
    gameObject().SetActive(false);
  }
  ShowOpeningPanel();
}

void RateMenu::Rate() {
  gameObject().SetActive(false);
  // FreezeOrOfferRating offers the prompt only while this value is 0, so storing 1 ends the
  // offers. Without a preference store the page still opens, but the answer is not kept.
  if (PreferenceStore* prefs = services().prefs) Progress(*prefs).SetRateUs(1);
  OpenStorePage(services().app, engine().log(), StorePage::kGameStorePage);
}

void RateMenu::ShowOpeningPanel() const {
  const SuccessMenu* success = successMenu ? successMenu->GetComponent<SuccessMenu>() : nullptr;
  if (success != nullptr && success->sm) successMenu->SetActive(true);
  const FailMenu* fail = failMenu ? failMenu->GetComponent<FailMenu>() : nullptr;
  if (fail != nullptr && fail->fm) failMenu->SetActive(true);
}

}  // namespace fo
