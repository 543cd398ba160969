// An on-screen touch pad: while a pointer holds it, the pointer's movement becomes two named
// axes ("TPadHor", "TPadVer" by default) that the player's input reads as look. Each frame hands
// the movement since the last frame to the axes, so an axis reads the pointer's travel per frame
// (right and up positive) and 0 while the pad is not dragged.
//
// The pointer feed calls OnPointerDrag (PointerDragHandler, ui/PointerHandler.h) on the control
// that took the press, with the pointer's movement in window points (y down: CSS pixels in a
// browser, so that a drag turns as far on a phone of any density). Axes go back to 0
// when the pad is released or hidden.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/ui/PointerHandler.h"

namespace fo {

class TouchPad : public Component, public PointerHandler, public PointerDragHandler {
 public:
  FO_COMPONENT(TouchPad)

  std::string horizontalAxis = "TPadHor";
  std::string verticalAxis = "TPadVer";
  float axisPerPoint = 1.0f;
  bool held = false;

  void Describe(Fields& fields) override;
  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnPointerDrag(Vec2 points) override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  void FeedAxes(Vec2 value) const;

  Vec2 travel_{0.0f};
};

}  // namespace fo
