// The on-screen controls shown by the device the player is using: shown while he plays by touch
// (and before he has used anything), hidden from the frame after he uses a mouse, a keyboard or a
// controller, and shown again at his next touch. Only their showing follows the device: the
// flags they set (GameUI's static input flags) stay as they are, so a zoom or sprint toggled by
// touch stays on until it is toggled again. The touch that brings them back lands on nothing;
// the next one presses them.
#pragma once

#include "platform/core/Component.h"

namespace fo {

class TouchControls : public Component {
 public:
  FO_COMPONENT(TouchControls)

  Ref<GameObject> controls;  // the group of the controls and the look pad
  bool shown = true;         // whether they are shown now

  void Describe(Fields& fields) override;
  void OnEnable() override { Follow(); }
  void OnUpdate() override { Follow(); }

 private:
  void Follow();
};

}  // namespace fo
