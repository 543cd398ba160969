#include "platform/kit2/BodyController.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerMotor.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"

namespace fo {
namespace {

Vec3 Flat(const Vec3& v) {
  return Vec3(v.x, 0.0f, v.z);
}

}  // namespace

void BodyController::Describe(Fields& fields) {
  fields("running", running);
  fields("climbing", climbing);
  fields("climbDirection", climbDirection);
  fields("ladderPosition", ladderPosition);
  fields("ladderFacing", ladderFacing);
  fields("ladderRotation", ladderRotation);
  fields("climbSpeed", climbSpeed);
  fields("ladderPull", ladderPull);
  fields("motor", motor);
  fields("inputState", inputState);
  fields("vitals", vitals);
}

void BodyController::OnCreate() {
  if (!motor) motor = gameObject().GetComponent<PlayerMotor>();
  if (!inputState) inputState = gameObject().GetComponent<InputState>();
  if (!vitals) vitals = gameObject().GetComponent<PlayerVitals>();
}

void BodyController::OnUpdate() {
  running = motor && motor->sprinting && motor->moving && !climbing;
  if (climbing != onLadder_) HandOver(climbing);
  const float dt = engine().clock().deltaTime;
  if (!climbing || dt <= 0.0f) return;
  if (auto* body = gameObject().GetComponent<CharacterController>()) Climb(*body, dt);
}

// The motor stands aside while the ladder holds the body, and takes it back at rest, so that
// nothing of the walk before the climb (a fall, a jump) carries over.
void BodyController::HandOver(bool toLadder) {
  onLadder_ = toLadder;
  if (!motor) return;
  motor->setEnabled(!toLadder);
  if (!toLadder) motor->Place(transform().position());
}

void BodyController::Climb(CharacterController& body, float dt) {
  const float forward = inputState ? inputState->moveY : 0.0f;
  Vec3 facing = Flat(ladderFacing);
  facing = glm::length(facing) > 0.0f ? glm::normalize(facing) : Vec3(0.0f);
  Vec3 motion = climbDirection * (forward * climbSpeed * dt);
  if (forward > 0.0f) {
    motion += facing * (forward * climbSpeed * dt);  // blocked by the wall until the top
  } else if (forward < 0.0f && body.isGrounded()) {
    motion += facing * (forward * climbSpeed * dt);  // stepping back off the foot of it
  }
  const Vec3 toLine = Flat(ladderPosition - transform().position());
  const Vec3 sideways = toLine - facing * glm::dot(toLine, facing);
  motion += MoveTowards(Vec3(0.0f), sideways, ladderPull * dt);
  body.Move(motion);
}

bool BodyController::OnMessage(const Message& message) {
  if (!message.Is("Damage")) return false;
  if (vitals) vitals->ApplyDamage(message.AsFloat());
  return true;
}

}  // namespace fo
