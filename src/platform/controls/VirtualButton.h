// An on-screen button: a touch control that is held from the pointer's press to its release.
// Each press and release calls the handler wired to it (a copied input flag wires both, a
// toggled one only the press) and, when the button has an input name, holds that named input
// too, so that the player's input reads it like any other button.
//
// A press while held and a release while not held are ignored: a second finger, or a release
// that arrives after a scene load for a press the new scene never saw, changes nothing.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace fo {

class VirtualButton : public Component, public PointerHandler {
 public:
  FO_COMPONENT(VirtualButton)

  std::string buttonName;  // the named input it holds; empty for none
  bool held = false;

  std::function<void()> onPress;
  std::function<void()> onRelease;

  void Describe(Fields& fields) override;
  void OnPointerDown() override;
  void OnPointerUp() override;

 private:
  void FeedInput(bool down) const;
};

}  // namespace fo
