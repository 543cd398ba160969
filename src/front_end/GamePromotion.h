// A cross-promotion icon: its picture cycles through the four promoted games every 3 s of game
// time while it is shown, and a tap opens the store page of the game whose picture was tapped.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace fo {

class GamePromotion : public Component, public ClickHandler {
 public:
  FO_COMPONENT(GamePromotion)

  Ref<GameObject> icon;  // an object with an image
  int iconId = 1;        // the number of the picture on it

  void Describe(Fields& fields) override;
  void OnClick(GameObject& control) override;
  void OnEnable() override;

 private:
  Routine WaitForNextIcon(float wait);

  std::string packageId;  // the store id of the game chosen last
};

}  // namespace fo
