// The player's body in motion: the capsule (the object's CharacterController) walked, sprinted,
// crouched, laid prone, jumped and dropped through the physics world, and leaning left and right
// around its lean point. The camera rig and the enemies read what it keeps here.
//
// Movement goes where the view faces: the move input is turned by the look controller's yaw and
// the body is turned with it. On the ground the body moves at once at its stance's speed; in the
// air it keeps its momentum and steers only a little. The capsule never grows into a ceiling:
// standing up under a low roof is refused and the body stays crouched (or prone) until there is
// room. A fall is measured from the highest point since the feet left the ground.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class CharacterController;
class Collider;
class InputState;
class LookController;

// The layer of the player's body and lean collider: enemies' sight rays look for it.
inline constexpr int kPlayerLayer = 11;

class PlayerMotor : public Component {
 public:
  FO_COMPONENT(PlayerMotor)

  // Speeds in units per second, by stance; sprinting only forwards and standing.
  float walkSpeed = 4.0f;
  float sprintSpeed = 6.5f;
  float crouchSpeed = 2.0f;
  float proneSpeed = 0.8f;
  float jumpSpeed = 4.5f;    // upward speed at take-off
  float airControl = 2.0f;   // how fast the air velocity turns towards the input, per second
  float groundStick = 2.0f;  // downward speed kept on the ground, so slopes and steps hold him
  float maxFallSpeed = 55.0f;
  // Capsule heights and eye heights above the body's position, by stance. No capsule is shorter
  // than it is wide.
  float standingHeight = 1.8f;
  float crouchingHeight = 1.2f;
  float proneHeight = 0.7f;
  float standingEyeHeight = 1.6f;
  float crouchingEyeHeight = 1.0f;
  float proneEyeHeight = 0.4f;
  float eyeHeightSmoothTime = 0.1f;  // the camera rig eases the eye height over this time
  // Leaning: the eye moves up to leanDistance sideways (less when a wall is nearer), the lean
  // amount changing by leanSpeed a second; the view rolls by three times leanRoll.
  float leanDistance = 0.45f;
  float leanSpeed = 4.0f;
  float leanRollAmount = 3.0f;

  Ref<InputState> inputState;          // on the body when not set
  Ref<LookController> lookController;  // below the body when not set; gives the view's yaw
  Ref<GameObject> mainObject;          // what the body hangs under when not detached
  Ref<GameObject> leanPoint;           // moves with the lean, at the eye
  Ref<Collider> leanCollider;          // a small collider on the lean point

  // What others read.
  bool grounded = false;
  bool crouched = false;
  bool prone = false;
  bool sprinting = false;
  bool moving = false;    // going over the ground faster than a shuffle
  bool swimming = false;  // there is no water to swim in yet
  bool jumping = false;   // from take-off until the feet are down again
  float sideInput = 0.0f;
  float leanAmount = 0.0f;    // -1 full left .. 1 full right
  float leanPosition = 0.0f;  // the eye's sideways offset, units (negative: left)
  float leanRoll = 0.0f;
  float eyeHeight = 1.6f;     // above the body's position, for the stance
  float fallDistance = 0.0f;  // fallen so far in the current fall
  float landingSpeed = 0.0f;  // downward speed at the last landing
  float lastFallDistance = 0.0f;
  float dropTime = -16.0f;  // when the player last let go of a carried object
  Vec3 velocity{0.0f};

  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnUpdate() override;

  // The body capsule; null when the body has none.
  CharacterController* capsule() const;
  float capsuleHeight() const;
  // Puts the body at `position` at rest, as a teleport: no fall carried over, no landing.
  void Place(const Vec3& position);
  // The yaw (degrees) movement follows: the look controller's view, else (no look, or the
  // third-person camera orbiting by itself) the body's own facing.
  float MoveYaw() const;

 private:
  enum class Stance { kStanding, kCrouching, kProne };

  void UpdateStance(const InputState* input, CharacterController& body);
  bool TryStance(Stance stance, CharacterController& body);
  void UpdateLean(const InputState* input, float dt);
  Vec3 WishVelocity(const InputState* input) const;
  void UpdateFall(bool was_grounded, float vertical_before);
  void PlaceLeanPoint();
  float StanceSpeed() const;

  Stance stance_ = Stance::kStanding;
  bool proneToggled_ = false;
  float fallTop_ = 0.0f;
};

}  // namespace fo
