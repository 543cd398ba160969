// An on-screen movement stick that floats: where a finger goes down on it is the stick's centre,
// and how far the finger has moved from there, over `radiusPoints`, is the stick's push: two
// named axes ("TStickHor", "TStickVer": right and forward positive, −1..1, inside the unit
// circle) that the player's input adds to the walking axes. As on a game controller's stick, the
// inner fifth of the travel is still and the rest is scaled to reach 1 at the edge. The axes
// hold while the finger rests off-centre and go back to 0 when it lifts or the stick is hidden.
#pragma once

#include "platform/controls/TouchDrag.h"

namespace fo {

class TouchStick : public TouchDrag {
 public:
  FO_COMPONENT(TouchStick)

  static constexpr float kDeadZone = 0.2f;

  TouchStick() : TouchDrag("TStickHor", "TStickVer") {}

  float radiusPoints = 100.0f;  // window points: CSS pixels in a browser, whatever its density

  void Describe(Fields& fields) override;
  void OnUpdate() override;

  // The push for a finger `offset` window points (y down) from where it went down.
  static Vec2 Push(Vec2 offset, float radiusPoints);
};

}  // namespace fo
