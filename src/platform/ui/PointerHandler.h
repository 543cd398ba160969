// What a control that reacts to being touched, rather than clicked, implements: the on-screen
// buttons and pads. The press arrives when a pointer goes down on the control and the release
// when it lifts, wherever it has moved meanwhile.
#pragma once

namespace fo {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown() = 0;
  virtual void OnPointerUp() = 0;
};

}  // namespace fo
