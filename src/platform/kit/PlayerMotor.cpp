/*
 * Turns one frame of input into one move of the capsule. The update first turns the body to the
 * view and settles the stance, because jumping, sprinting and speed all read them. It then builds
 * a velocity, moves the capsule once and reads the ground state back from it. The fall and the
 * lean come after the move, since both depend on whether it ended on the ground. The velocity, the
 * ground flag and the top of the fall carry over into the next frame.
 */
#include "platform/kit/PlayerMotor.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/InputState.h"
#include "platform/kit/LookController.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"

namespace fo {
namespace {

// Ground speed in units per second above which the body counts as moving; crawling at the default
// 0.8 still passes.
constexpr float kMovingSpeed = 0.1f;
constexpr float kLeanProbeRadius = 0.2f;
// Forward input must exceed this for the sprint key to count, so a pure sidestep or a step back
// stays a walk.
constexpr float kSprintInput = 0.1f;

float HorizontalLength(const Vec3& v) {
  return std::hypot(v.x, v.z);
}

}  // namespace

void PlayerMotor::Describe(Fields& fields) {
  fields("walkSpeed", walkSpeed);
  fields("sprintSpeed", sprintSpeed);
  fields("crouchSpeed", crouchSpeed);
  fields("proneSpeed", proneSpeed);
  fields("jumpSpeed", jumpSpeed);
  fields("airControl", airControl);
  fields("groundStick", groundStick);
  fields("maxFallSpeed", maxFallSpeed);
  fields("standingHeight", standingHeight);
  fields("crouchingHeight", crouchingHeight);
  fields("proneHeight", proneHeight);
  fields("standingEyeHeight", standingEyeHeight);
  fields("crouchingEyeHeight", crouchingEyeHeight);
  fields("proneEyeHeight", proneEyeHeight);
  fields("eyeHeightSmoothTime", eyeHeightSmoothTime);
  fields("leanDistance", leanDistance);
  fields("leanSpeed", leanSpeed);
  fields("leanRollAmount", leanRollAmount);
  fields("inputState", inputState);
  fields("lookController", lookController);
  fields("mainObject", mainObject);
  fields("leanPoint", leanPoint);
  fields("leanCollider", leanCollider);
  fields("grounded", grounded);
  fields("crouched", crouched);
  fields("prone", prone);
  fields("sprinting", sprinting);
  fields("moving", moving);
  fields("swimming", swimming);
  fields("jumping", jumping);
  fields("sideInput", sideInput);
  fields("leanAmount", leanAmount);
  fields("leanPosition", leanPosition);
  fields("leanRoll", leanRoll);
  fields("eyeHeight", eyeHeight);
  fields("fallDistance", fallDistance);
  fields("landingSpeed", landingSpeed);
  fields("lastFallDistance", lastFallDistance);
  fields("dropTime", dropTime);
  fields("velocity", velocity);
}

// References that are already set are kept. The fall's top starts at the present height, so a body
// created in the air measures its first fall from there and not from 0.
void PlayerMotor::OnCreate() {
  if (!inputState) inputState = gameObject().GetComponent<InputState>();
  if (!lookController) lookController = gameObject().GetComponentInChildren<LookController>(true);
  eyeHeight = standingEyeHeight;
  fallTop_ = transform().position().y;
  // The lean collider is part of the body: the capsule must not stand on it or push against it.
  PhysicsWorld* physics = services().physics;
  if (physics != nullptr && capsule() != nullptr && leanCollider) {
    physics->IgnoreCollision(*capsule(), *leanCollider);
  }
  PlaceLeanPoint();
}

// Looked up afresh on each call instead of cached, so callers must be ready for null.
CharacterController* PlayerMotor::capsule() const {
  return gameObject().GetComponent<CharacterController>();
}

float PlayerMotor::capsuleHeight() const {
  const CharacterController* body = capsule();
  return body != nullptr ? body->height : 0.0f;
}

// While the third-person camera orbits him by itself, the player keeps his own heading.
float PlayerMotor::MoveYaw() const {
  const bool follows_view = lookController && !lookController->idleOrbit;
  const Vec3 facing =
      follows_view ? Forward(lookController->ViewRotation()) : transform().forward();
  // A view straight up or down has no horizontal part to take an angle from, so the body keeps the
  // yaw it has.
  if (HorizontalLength(facing) < 1e-6f) return EulerAngles(transform().rotation()).y;
  // Yaw 0 faces +z and 90 faces +x: a facing of (1, 0, 0) gives atan2(1, 0), which is 90 degrees.
  return glm::degrees(std::atan2(facing.x, facing.z));
}

// The fall's top has to be reset too: an airborne body moved from height 50 down to 0 would
// otherwise show a fall of 50 after its next frame in the air.
void PlayerMotor::Place(const Vec3& position) {
  transform().setPosition(position);
  velocity = Vec3(0.0f);
  fallTop_ = position.y;
  fallDistance = 0.0f;
  jumping = false;
}

void PlayerMotor::OnUpdate() {
  const float dt = engine().clock().deltaTime;
  CharacterController* body = capsule();
  // While time stands still, or without a capsule, no input is read and the state of the last
  // frame stands.
  if (dt <= 0.0f || body == nullptr) return;
  const InputState* input = inputState.get();
  // Must come before WishVelocity, which turns the input by the body's rotation. Only the yaw is
  // applied, so looking up or down does not tilt the body.
  transform().setRotation(Euler(0.0f, MoveYaw(), 0.0f));
  UpdateStance(input, *body);

  const bool jump_pressed = input != nullptr && input->jumpPress;
  sideInput = input != nullptr ? Clamp(input->moveX, -1.0f, 1.0f) : 0.0f;
  const float forward_input = input != nullptr ? input->moveY : 0.0f;
  sprinting = input != nullptr && input->sprintHold && stance_ == Stance::kStanding &&
              forward_input > kSprintInput;

  const Vec3 wish = WishVelocity(input);
  if (grounded) {
    velocity.x = wish.x;
    velocity.z = wish.z;
    velocity.y = -groundStick;
    // A jump press has already cleared the prone toggle in UpdateStance, so a prone player with
    // headroom stands up and takes off in the same frame; under a low roof, or with crouch held,
    // he stays down.
    if (jump_pressed && stance_ == Stance::kStanding) {
      velocity.y = jumpSpeed;
      jumping = true;
    }
  } else {
    // The share of the gap to the wish closed this frame: airControl 2 over 0.02 seconds gives
    // 0.04. The clamp keeps a long frame from overshooting the wish.
    const float steer = Clamp01(airControl * dt);
    velocity.x = Lerp(velocity.x, wish.x, steer);
    velocity.z = Lerp(velocity.z, wish.z, steer);
    const Vec3 gravity =
        services().physics != nullptr ? services().physics->gravity : Vec3(0.0f, -9.81f, 0.0f);
    // Downward speed is negative, so the maximum limits the fall and leaves a rise alone.
    velocity.y = std::max(velocity.y + gravity.y * dt, -maxFallSpeed);
  }

  // Saved because the move overwrites it, and UpdateFall needs the old value to tell a landing or
  // a take-off from a frame that changed nothing.
  const bool was_grounded = grounded;
  const float vertical_before = velocity.y;
  const CollisionFlags flags = body->Move(velocity * dt);
  grounded = body->isGrounded();
  // Otherwise he would stay pressed to the ceiling until gravity had used up the rise.
  if (flags.above && velocity.y > 0.0f) velocity.y = 0.0f;  // a head against the ceiling
  UpdateFall(was_grounded, vertical_before);
  moving = grounded && HorizontalLength(body->velocity()) > kMovingSpeed;

  UpdateLean(input, dt);
  PlaceLeanPoint();
}

Vec3 PlayerMotor::WishVelocity(const InputState* input) const {
  if (input == nullptr) return Vec3(0.0f);
  Vec3 local(Clamp(input->moveX, -1.0f, 1.0f), 0.0f, Clamp(input->moveY, -1.0f, 1.0f));
  const float length = glm::length(local);
  // Forward and right together, (1, 1), have length 1.41 and are cut back to 1, so a diagonal is
  // no faster. Shorter input keeps its length and walks slower.
  if (length > 1.0f) local /= length;
  return transform().rotation() * local * StanceSpeed();
}

// Reads the sprinting flag, which the update therefore sets before it asks for the wish velocity.
float PlayerMotor::StanceSpeed() const {
  switch (stance_) {
    case Stance::kProne:
      return proneSpeed;
    case Stance::kCrouching:
      return crouchSpeed;
    case Stance::kStanding:
      return sprinting ? sprintSpeed : walkSpeed;
  }
  return walkSpeed;
}

// The stance the input asks for, or the lowest one the room allows on the way up to it.
void PlayerMotor::UpdateStance(const InputState* input, CharacterController& body) {
  if (input != nullptr && input->proneTogglePress) proneToggled_ = !proneToggled_;
  const bool crouch_held = input != nullptr && input->crouchHold;
  const bool jump_pressed = input != nullptr && input->jumpPress;
  // Cancels prone for good, so letting go of crouch later leads to standing and not back to the
  // ground.
  if (crouch_held || jump_pressed) proneToggled_ = false;
  Stance wanted = proneToggled_ ? Stance::kProne
                  : crouch_held ? Stance::kCrouching
                                : Stance::kStanding;
  // The stances run from tallest to lowest, so a smaller value is a taller stance.
  if (wanted < stance_) {
    // Rising: as far as the room allows.
    for (Stance step = wanted; step < stance_;
         step = static_cast<Stance>(static_cast<int>(step) + 1)) {
      // From prone towards standing, standing is tried first, then crouching. If neither fits, the
      // stance is unchanged and the next update tries again.
      if (TryStance(step, body)) break;
    }
  } else if (wanted > stance_) {
    TryStance(wanted, body);
  }
  crouched = stance_ == Stance::kCrouching;
  prone = stance_ == Stance::kProne;
  // Follows the stance reached, not the one asked for, so the eye stays low under a roof.
  eyeHeight = prone ? proneEyeHeight : crouched ? crouchingEyeHeight : standingEyeHeight;
}

bool PlayerMotor::TryStance(Stance stance, CharacterController& body) {
  const float height = stance == Stance::kProne       ? proneHeight
                       : stance == Stance::kCrouching ? crouchingHeight
                                                      : standingHeight;
  // The stance is recorded only once the capsule has taken the height, so a refusal leaves both as
  // they were.
  if (!body.SetHeight(height)) return false;
  stance_ = stance;
  return true;
}

void PlayerMotor::UpdateFall(bool was_grounded, float vertical_before) {
  const float y = transform().position().y;
  if (grounded) {
    if (!was_grounded) {
      // A vertical speed of -9 before the move becomes a landing speed of 9.
      landingSpeed = std::max(-vertical_before, 0.0f);
      // Has to be copied before the reset below.
      lastFallDistance = fallDistance;
      jumping = false;
      velocity.y = -groundStick;
    }
    fallDistance = 0.0f;
    fallTop_ = y;
    return;
  }
  if (was_grounded) fallTop_ = y;
  // The top rises with a jump: from height 0 up to 1 and then down to -2, the fall distance is 3.
  fallTop_ = std::max(fallTop_, y);
  fallDistance = fallTop_ - y;
}

// Leaning only while standing or crouching on the ground; a wall beside the eye shortens it.
void PlayerMotor::UpdateLean(const InputState* input, float dt) {
  float wanted = 0.0f;
  if (input != nullptr && grounded && !prone && !sprinting) {
    // Holding both keys cancels out to 0.
    wanted = (input->leanRightHold ? 1.0f : 0.0f) - (input->leanLeftHold ? 1.0f : 0.0f);
  }
  // Losing the right to lean only sets the wish to 0, so the body eases back: at leanSpeed 4 a
  // full lean takes a quarter of a second to undo.
  leanAmount = MoveTowards(leanAmount, wanted, leanSpeed * dt);
  float reach = leanDistance;
  const PhysicsWorld* physics = services().physics;
  if (physics != nullptr && std::fabs(leanAmount) > 0.0f) {
    const Vec3 eye = transform().position() + kUp * eyeHeight;
    const Vec3 side = transform().right() * (leanAmount > 0.0f ? 1.0f : -1.0f);
    RayHit hit;
    // The player's own layer is masked out, so his body and lean collider do not count as the
    // wall.
    if (physics->SphereCast(eye, kLeanProbeRadius, side, leanDistance, &hit,
                            kDefaultRaycastLayers & ~LayerBit(kPlayerLayer))) {
      reach = std::max(hit.distance, 0.0f);
    }
  }
  // Only the offset is shortened by a wall: with a lean of -0.5 and a reach of 0.2 the eye moves
  // -0.1, while the roll keeps its full -1.5.
  leanPosition = leanAmount * reach;
  leanRoll = leanAmount * leanRollAmount;
}

// Runs after the move and the lean, so the point gets this frame's position, eye height and
// offset.
void PlayerMotor::PlaceLeanPoint() {
  if (GameObject* point = leanPoint.get()) {
    point->transform().setPosition(transform().position() + kUp * eyeHeight +
                                   transform().right() * leanPosition);
  }
}

}  // namespace fo
