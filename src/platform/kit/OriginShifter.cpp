/*
 * Checks the node's ground distance late in each frame and, past the limit, slides the whole scene
 * so that the node is back over the origin at its old height.
 */
#include "platform/kit/OriginShifter.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"

namespace fo {

void OriginShifter::Describe(Fields& fields) {
  fields("shiftDistance", shiftDistance);
  fields("lastShiftTime", lastShiftTime);
  fields("worldOffset", worldOffset);
}

// After the frame's movement, before physics and drawing see the frame.
void OriginShifter::OnLateUpdate() {
  const Vec3 position = transform().position();
  // For example, (800, 50, 700) is about 1063 out, so the offset is (-800, 0, -700).
  if (std::hypot(position.x, position.z) <= shiftDistance) return;
  ShiftWorld(Vec3(-position.x, 0.0f, -position.z));
}

void OriginShifter::ShiftWorld(const Vec3& offset) {
  const Scene& world = scene();
  // Only roots are moved; their children follow, and moving those too would shift them twice.
  for (std::size_t i = 0; i < world.rootCount(); ++i) {
    Transform& root = world.root(i)->transform();
    root.setLocalPosition(root.localPosition() + offset);
  }
  worldOffset += offset;
  lastShiftTime = static_cast<float>(engine().clock().time);
}

}  // namespace fo
