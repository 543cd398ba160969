// What a control that reacts to being touched, rather than clicked, implements: the on-screen
// buttons and pads. The press arrives when a pointer goes down on the control and the release
// when it lifts, wherever it has moved meanwhile.
#pragma once

#include "platform/math/Vector.h"

namespace fo {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown() = 0;
  virtual void OnPointerUp() = 0;
};

// What a touch control that follows the pointer's movement implements beside PointerHandler:
// while a pointer holds it, each move of that pointer in window points (y down), the units the
// window is laid out in: a desktop's pixels, a browser's CSS pixels, which a phone shows with
// two or three device pixels each. A drag of one length on the glass is one length on any
// screen, so a control's sizes in points feel the same on all of them.
class PointerDragHandler {
 public:
  virtual ~PointerDragHandler() = default;
  virtual void OnPointerDrag(Vec2 points) = 0;
};

}  // namespace fo
