// The player's body as the second kit sees it: whether he runs, the ladder he climbs, and the
// damage that reaches his body by message. It is the same body the kit's PlayerMotor walks: the
// motor does the walking, and hands the body over while a ladder holds it.
//
// A ladder (Ladder1) sets the climbing values while the body is in its volume and clears
// `climbing` when it leaves. Facing the ladder, the forward input climbs it and at the top steps
// off onto what it leans on; backwards (or forwards, facing away from it on a roof) climbs down
// and steps off at the foot. The body is drawn sideways onto the ladder's line; turned along the
// wall, the player walks past the ladder instead. No gravity pulls a body the ladder holds.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class CharacterController;
class InputState;
class PlayerMotor;
class PlayerVitals;

class BodyController : public Component {
 public:
  FO_COMPONENT(BodyController)

  bool running = false;  // sprinting over the ground, for the weapons' running pose
  // What the ladder sets.
  bool climbing = false;
  Vec3 climbDirection{0.0f, 1.0f, 0.0f};
  Vec3 ladderPosition{0.0f};
  Vec3 ladderFacing{0.0f, 0.0f, 1.0f};
  Quat ladderRotation = IdentityRotation();
  float climbSpeed = 2.5f;  // units a second along the ladder
  float ladderPull = 4.0f;  // units a second the body is drawn sideways onto the ladder
  static constexpr float kFacingLadder = 0.5f;  // cosine of the widest angle that climbs
  Ref<PlayerMotor> motor;                       // on the body when not set
  Ref<InputState> inputState;
  Ref<PlayerVitals> vitals;

  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnUpdate() override;
  bool OnMessage(const Message& message) override;

 private:
  void Climb(CharacterController& body, float dt);
  void HandOver(bool toLadder);

  bool onLadder_ = false;  // the motor has handed the body over
};

}  // namespace fo
