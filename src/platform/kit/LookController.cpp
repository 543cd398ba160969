/*
 * Keeps the view as a base orientation plus accumulated yaw and pitch. OnUpdate adds the frame's
 * look, LookAt solves the angles for a point, and both wrap the yaw, limit the pitch and build the
 * result through ViewRotation.
 */
#include "platform/kit/LookController.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/InputState.h"
#include "platform/math/Math.h"

namespace fo {

void LookController::Describe(Fields& fields) {
  fields("baseRotation", baseRotation);
  fields("lookYaw", lookYaw);
  fields("lookPitch", lookPitch);
  fields("minPitch", minPitch);
  fields("maxPitch", maxPitch);
  fields("degreesPerLookUnit", degreesPerLookUnit);
  fields("thirdPerson", thirdPerson);
  fields("idleOrbit", idleOrbit);
  fields("inputState", inputState);
}

void LookController::OnCreate() {
  // Without an earlier SetBaseRotation, the object's own rotation replaces whatever baseRotation
  // held.
  if (!baseSet_) baseRotation = transform().rotation();
  if (!inputState) inputState = gameObject().GetComponentInParent<InputState>();
}

void LookController::SetBaseRotation(const Quat& rotation) {
  baseRotation = rotation;
  baseSet_ = true;
}

Quat LookController::ViewRotation() const {
  return baseRotation * Euler(lookPitch, lookYaw, 0.0f);
}

void LookController::OnUpdate() {
  if (InputState* input = inputState.get()) {
    // Yaw wraps, so 359 plus 3 becomes 2. Pitch is subtracted because a negative pitch looks up.
    lookYaw = fo::Repeat(lookYaw + input->lookX * degreesPerLookUnit, 360.0f);
    lookPitch = Clamp(lookPitch - input->lookY * degreesPerLookUnit, minPitch, maxPitch);
  }
  // During an idle orbit the angles still accumulate, but the transform is left alone.
  if (!idleOrbit) transform().setRotation(ViewRotation());
}

void LookController::LookAt(const Vec3& point) {
  // Undoing the base gives the direction in the frame the angles are measured in: a local (1, 0,
  // 1) yields yaw 45, pitch 0.
  const Vec3 local = glm::inverse(baseRotation) * (point - transform().position());
  const float horizontal = std::hypot(local.x, local.z);
  if (horizontal <= 0.0f && local.y == 0.0f) return;
  lookYaw = fo::Repeat(glm::degrees(std::atan2(local.x, local.z)), 360.0f);
  lookPitch = Clamp(glm::degrees(std::atan2(-local.y, horizontal)), minPitch, maxPitch);
  transform().setRotation(ViewRotation());
}

}  // namespace fo
