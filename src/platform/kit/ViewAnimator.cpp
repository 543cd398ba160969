/*
 * Reads the body's real speed each frame, turns it into a wanted strength and a step forward in
 * the walk cycle, and derives the camera and weapon offsets from those two values.
 */
#include "platform/kit/ViewAnimator.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/PlayerMotor.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"

namespace fo {

void ViewAnimator::Describe(Fields& fields) {
  fields("strideLength", strideLength);
  fields("sprintStrength", sprintStrength);
  fields("fadeSpeed", fadeSpeed);
  fields("motor", motor);
  fields("phase", phase);
  fields("strength", strength);
  fields("cameraPositionAnim", cameraPositionAnim);
  fields("cameraAngleAnim", cameraAngleAnim);
  fields("weaponPositionAnim", weaponPositionAnim);
}

void ViewAnimator::OnCreate() {
  if (!motor) motor = gameObject().GetComponentInParent<PlayerMotor>();
}

void ViewAnimator::OnUpdate() {
  const float dt = engine().clock().deltaTime;
  if (dt <= 0.0f) return;
  const PlayerMotor* body = motor.get();
  const CharacterController* capsule = body != nullptr ? body->capsule() : nullptr;
  float speed = 0.0f;
  if (capsule != nullptr && body->moving) {
    const Vec3 velocity = capsule->velocity();
    speed = std::hypot(velocity.x, velocity.z);
  }
  float wanted = 0.0f;
  if (speed > 0.0f && body->walkSpeed > 0.0f) {
    // Crouching at 2 with a walk speed of 4 gives half strength.
    wanted = body->sprinting ? sprintStrength : Clamp01(speed / body->walkSpeed);
  }
  strength = MoveTowards(strength, wanted, fadeSpeed * dt);
  // A speed of 4 for 0.1 seconds over a stride of 1.6 adds 90 degrees. Standing still adds
  // nothing, so the phase holds while the strength fades and the view settles without a jump.
  if (strideLength > 0.0f) phase = fo::Repeat(phase + speed * dt / strideLength * 360.0f, 360.0f);

  const float cycle = glm::radians(phase);
  const float sway = std::sin(cycle) * strength;         // once a cycle, side to side
  const float step = std::sin(2.0f * cycle) * strength;  // once a step, up and down
  cameraPositionAnim = {sway, step};
  cameraAngleAnim = {step, sway, sway};
  // The weapon sways against the camera, and the absolute value makes it dip on each step without
  // rising above its rest.
  weaponPositionAnim = {-sway, -std::fabs(step)};
}

}  // namespace fo
