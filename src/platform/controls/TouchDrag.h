// What the touch controls that follow a finger share: a press takes hold, the pointer's movement
// while held adds up (in window points, y down: CSS pixels in a browser, so that a drag reaches
// as far on a phone of any density), and two named axes carry what the control makes of it. A
// release or hiding the control lets go and sets both axes back to 0.
//
// The pointer feed calls OnPointerDrag (PointerDragHandler, ui/PointerHandler.h) on the control
// that took the press. Each control decides in OnUpdate what its axes read (TouchPad: the travel
// since the last frame; TouchStick: the offset from where the finger went down).
#pragma once

#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/ui/PointerHandler.h"

namespace fo {

class TouchDrag : public Component, public PointerHandler, public PointerDragHandler {
 public:
  std::string horizontalAxis;
  std::string verticalAxis;
  bool held = false;

  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnPointerDrag(Vec2 points) override;
  // A hidden control lets go as a released one does.
  void OnDisable() override;

 protected:
  TouchDrag(std::string horizontal, std::string vertical)
      : horizontalAxis(std::move(horizontal)), verticalAxis(std::move(vertical)) {}
  void DescribeAxes(Fields& fields);
  void FeedAxes(Vec2 value) const;

  // The movement since the press, or since the control last took it (TakeDrag).
  Vec2 drag() const { return drag_; }
  Vec2 TakeDrag();

 private:
  Vec2 drag_{0.0f};
};

}  // namespace fo
