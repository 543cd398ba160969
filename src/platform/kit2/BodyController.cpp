#include "platform/kit2/BodyController.h"

#include <cmath>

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

// "Into the ladder" is the forward input when the player faces the ladder and the backward one
// when he faces away from it (on a roof, about to climb down). Into the ladder, the body steps
// towards it where nothing stops it and climbs where the wall does, so that it rises up the wall
// and steps off onto the roof at the top (the capsule steps up the last bit of the edge by
// itself); out of it, the body climbs down and, with its feet on the ground or the roof, steps
// away. Turned along the wall, the player walks past the ladder.
void BodyController::Climb(CharacterController& body, float dt) {
  const float forward = inputState ? inputState->moveY : 0.0f;
  const float sideways = inputState ? inputState->moveX : 0.0f;
  Vec3 facing = Flat(ladderFacing);
  facing = glm::length(facing) > 0.0f ? glm::normalize(facing) : Vec3(0.0f);
  // The motor, which turns the body with the view, stands aside; the body still turns with it.
  if (motor) transform().setRotation(Euler(0.0f, motor->MoveYaw(), 0.0f));
  const Vec3 view = Flat(transform().forward());
  const float toward = glm::length(view) > 0.0f ? glm::dot(glm::normalize(view), facing) : 1.0f;
  const float step = climbSpeed * dt;
  if (std::abs(toward) < kFacingLadder) {
    body.Move((view * forward + Flat(transform().right()) * sideways) * step);
    return;
  }
  const float into = toward > 0.0f ? forward : -forward;
  if (into > 0.0f) {
    const Vec3 before = transform().position();
    body.Move(facing * (into * step));
    const float moved = glm::length(Flat(transform().position() - before));
    if (moved < 0.5f * into * step) body.Move(climbDirection * (into * step));
  } else if (into < 0.0f) {
    body.Move(climbDirection * (into * step));
    if (body.isGrounded()) body.Move(facing * (into * step));
  }
  const Vec3 toLine = Flat(ladderPosition - transform().position());
  const Vec3 across = toLine - facing * glm::dot(toLine, facing);
  body.Move(MoveTowards(Vec3(0.0f), across, ladderPull * dt));
}

bool BodyController::OnMessage(const Message& message) {
  if (!message.Is("Damage")) return false;
  if (vitals) vitals->ApplyDamage(message.AsFloat());
  return true;
}

}  // namespace fo
