// Procedural animation of the view and the weapon from the body's motion, on the camera pivot: a
// walk cycle whose phase advances with the distance walked (one cycle, two steps, every
// strideLength units) and whose strength follows the speed (sprinting bobs harder), fading out
// when the body stops or leaves the ground. The camera rig scales what it reads here by the
// sights' bob amounts; the weapon sway takes the weapon's part.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class PlayerMotor;

class ViewAnimator : public Component {
 public:
  FO_COMPONENT(ViewAnimator)

  float strideLength = 1.6f;
  float sprintStrength = 1.6f;  // the strength at a sprint; 1 at walking speed
  float fadeSpeed = 6.0f;       // how fast the strength follows the motion, per second
  Ref<PlayerMotor> motor;       // above the pivot when not set

  float phase = 0.0f;             // degrees into the walk cycle
  float strength = 0.0f;          // 0 standing still
  Vec2 cameraPositionAnim{0.0f};  // sideways, up
  Vec3 cameraAngleAnim{0.0f};     // pitch, yaw, roll
  Vec2 weaponPositionAnim{0.0f};  // sideways, up

  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace fo
