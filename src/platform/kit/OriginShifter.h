// Keeps coordinates small on a large map: when the player's body has gone farther than
// shiftDistance from the world's origin (over the ground), every root object of the scene is
// moved back by the body's ground offset, in one step, and lastShiftTime says when (the camera
// rig lets the view jump with the world then). worldOffset adds up how far the world has moved.
//
// The physics world follows (colliders and bodies are found where their moved nodes are); the
// navigation mesh does not, it stays where it was baked, so only scenes without one use this.
// The mission map is small enough not to need any of it.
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
