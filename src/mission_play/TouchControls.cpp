/*
 * Polls the device in use and switches the controls' object when the answer changes.
 */
#include "mission_play/TouchControls.h"

#include "platform/core/Core.h"
#include "platform/input/Input.h"

namespace fo {

void TouchControls::Describe(Fields& fields) {
  fields("controls", controls);
  fields("shown", shown);
}

void TouchControls::Follow() {
  const Input* input = services().input;
  const InputDevice device = input != nullptr ? input->deviceInUse() : InputDevice::kNone;
  // Without an input service the device counts as kNone, so the controls show.
  shown = device == InputDevice::kNone || device == InputDevice::kTouch;
  if (controls && controls->activeSelf() != shown) controls->SetActive(shown);
}

}  // namespace fo
