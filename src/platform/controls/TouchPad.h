// An on-screen touch pad: while a pointer holds it, the pointer's movement becomes two named
// axes ("TPadHor", "TPadVer" by default) that the player's input reads as look. Each frame hands
// the movement since the last frame to the axes, at `axisPerPoint`, so an axis reads the
// pointer's travel per frame (right and up positive) and 0 while the pad is not dragged. Axes go
// back to 0 when the pad is released or hidden (TouchDrag).
#pragma once

#include "platform/controls/TouchDrag.h"

namespace fo {

class TouchPad : public TouchDrag {
 public:
  FO_COMPONENT(TouchPad)

  TouchPad() : TouchDrag("TPadHor", "TPadVer") {}

  float axisPerPoint = 1.0f;

  void Describe(Fields& fields) override;
  void OnUpdate() override;
};

}  // namespace fo
