// The character controller component: the capsule's settings, and its moves handed to the world.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Services.h"
#include "platform/physics/PhysicsBackend.h"

namespace fo {

// Lists center itself rather than through Collider::Describe, which would add isTrigger too.
void CharacterController::Describe(Fields& fields) {
  fields("center", center);
  fields("radius", radius);
  fields("height", height);
  fields("stepOffset", stepOffset);
  fields("slopeLimit", slopeLimit);
  fields("skinWidth", skinWidth);
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
  PhysicsWorld* world = services().physics;
  Transform& node = transform();
  const Vec3 before = node.position();
  if (world == nullptr || !inWorld()) {
    node.setPosition(before + motion);
    flags_ = {};
    grounded_ = false;
  } else {
    flags_ = world->backend().MoveCharacter(*this, motion, grounded_);
  }
  const float dt = engine().clock().deltaTime;
  // Measured from where the node ended up, not from `motion`: asked for 0.1 in 0.02 s but stopped
  // after 0.04, it gives 2 per second, not 5. A frame of no duration gives zero instead of a
  // division by 0.
  velocity_ = dt > 0.0f ? (node.position() - before) / dt : Vec3(0.0f);
  return flags_;
}

bool CharacterController::SetHeight(float new_height) {
  // Clamped before the fit test, so the height tested is the height set: with radius 0.4, a
  // request for 0.5 becomes 0.8.
  new_height = std::max(new_height, 2.0f * radius);
  PhysicsWorld* world = services().physics;
  // Only growing is tested, as a shorter capsule on the same feet stays within the old one.
  if (new_height > height && world != nullptr && inWorld() &&
      !world->backend().CharacterFits(*this, new_height)) {
    return false;
  }
  height = new_height;
  ShapeChanged();
  return true;
}

}  // namespace fo
