// The fail panel of the mission scene, shown by the director when the countdown runs out or the
// player dies. The first time it is shown it takes the place of the heads-up display, plays its
// sound and freezes the game: at once once the player has rated the game, otherwise 1.5 s later,
// when the rating prompt replaces it until the player answers. "Replay" and "Menu" work from the
// moment it is shown.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace fo {

class FailMenu : public Component, public ClickHandler {
 public:
  FO_COMPONENT(FailMenu)

  Ref<GameObject> rateUs;
  bool fm = false;  // the rating prompt was opened from this panel

  static constexpr float kRatePromptDelay = 1.5f;

  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnClick(GameObject& control) override;
};

}  // namespace fo
