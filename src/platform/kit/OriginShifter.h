// Keeps coordinates small on a large map: when the player's body has gone farther than
// shiftDistance from the world's origin (over the ground), every root object of the scene is
// moved back by the body's ground offset, in one step, and lastShiftTime says when (the camera
// rig lets the view jump with the world then). worldOffset adds up how far the world has moved.
//
// Only for scenes without a navigation mesh: the mesh stays where it was baked. Static colliders
// follow their nodes; the mission map is small enough not to need any of this.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class OriginShifter : public Component {
 public:
  FO_COMPONENT(OriginShifter)

  float shiftDistance = 1000.0f;
  float lastShiftTime = -16.0f;
  Vec3 worldOffset{0.0f};

  void Describe(Fields& fields) override;
  void OnLateUpdate() override;

  // Moves every root object by `offset` now.
  void ShiftWorld(const Vec3& offset);
};

}  // namespace fo
