/*
 * Turns pointer presses and releases into a held state, a named input and handler calls. `held`
 * and the input change before the handler runs, so a handler already sees the new state.
 */
#include "platform/controls/VirtualButton.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/input/Input.h"

namespace fo {

void VirtualButton::Describe(Fields& fields) {
  fields("buttonName", buttonName);
  fields("held", held);
}

void VirtualButton::OnPointerDown() {
  if (held) return;
  held = true;
  FeedInput(true);
  if (onPress) onPress();
}

void VirtualButton::OnPointerUp() {
  if (!held) return;
  held = false;
  FeedInput(false);
  if (onRelease) onRelease();
}

void VirtualButton::FeedInput(bool down) const {
  if (buttonName.empty()) return;
  if (Input* input = services().input) input->SetButton(buttonName, down);
}

}  // namespace fo
