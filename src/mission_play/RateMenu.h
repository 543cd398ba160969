// The rating prompt, offered after every mission result until the player once accepts: "Rate"
// remembers the answer for good and opens this game's page in the app store, "Later" only closes
// the prompt. Either way the result panel that opened it comes back as it was hidden, and the
// game stays frozen.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace fo {

class RateMenu : public Component, public ClickHandler {
 public:
  FO_COMPONENT(RateMenu)

  Ref<GameObject> successMenu;
  Ref<GameObject> failMenu;

  void Describe(Fields& fields) override;
  // The row of the clicked name, then, for any click, the panel that opened the prompt.
  void OnClick(GameObject& control) override;

 private:
  void Rate();
  void ShowOpeningPanel() const;
};

}  // namespace fo
