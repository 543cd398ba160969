// The loading screen of the boot scene, and the loading panel of the menu scene: while shown it
// counts its percentage label up by 1 every 0.05 s of game time and, on reaching 100%, loads the
// next scene in the build order. A display at a fixed pace (at least 5 s from 0%); no loading
// work is measured. The tap control skips the count.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace fo {

class Text;

class Loading : public Component, public ClickHandler {
 public:
  FO_COMPONENT(Loading)

  Ref<GameObject> loading;    // the percentage label is the first label in it or below it
  Ref<GameObject> tapToPlay;  // the tap control of the layout

  void Describe(Fields& fields) override;

  // Loads the next scene at once.
  void OnClick();
  void OnClick(GameObject&) override { OnClick(); }

  void OnEnable() override;

 private:
  Routine CountUp();
  Text* PercentLabel() const;
};

}  // namespace fo
