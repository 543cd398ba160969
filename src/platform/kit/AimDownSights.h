// The sights, on the player's body: whether he aims through them (the aim input held with a
// weapon in hand and not sprinting; the vitals carry it as `zoomed`), the view's field of view
// eased between the hip and the sights, and where the weapon holder sits between the two. It also
// keeps the view's bob and roll settings that the camera rig reads (bobbing less through the
// sights), and the weapon's sway from turning the view: `sideValue` and `raiseValue`, which the
// rig's look roll and the weapon sway follow. The rig writes `jumpAmount`, the weapon's dip on
// landing.
//
// The sights magnify the hip view by a factor (sightsZoom, taken from the two fields of view the
// component is created with): when the player widens or narrows the hip view (hipFieldOfView),
// the sights keep their magnification, so a scope zooms as much at 90° as at 65°.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class Camera;
class InputState;
class PlayerArsenal;
class PlayerMotor;
class PlayerVitals;

class AimDownSights : public Component {
 public:
  FO_COMPONENT(AimDownSights)

  float defaultFov = 65.0f;  // vertical degrees at the hip
  float sightsFov = 45.0f;   // through the sights, for the hip view of defaultFov
  // The player's hip field of view, read every frame when set; unset keeps defaultFov.
  std::function<float()> hipFieldOfView;
  float zoomSpeed = 8.0f;                 // of the hip-to-sights blend, per second
  Vec3 hipPosition{0.25f, -0.25f, 0.5f};  // the weapon holder under the camera
  Vec3 sightsPosition{0.0f, -0.16f, 0.35f};
  // The view's bob: position (sideways, up) and angles (pitch, yaw, roll); through the sights
  // each is scaled by sightsBobScale.
  float sideBob = 0.04f;
  float upBob = 0.05f;
  float pitchBob = 0.03f;
  float yawBob = 0.02f;
  float rollBob = 0.02f;
  float sightsBobScale = 0.3f;
  // The view's roll: strafing (walking, sprinting), turning the view (normal time, slow motion,
  // under water), and how fast it levels again (on land, under water).
  float walkStrafeRoll = 1.5f;
  float sprintStrafeRoll = 2.5f;
  float lookRoll = 0.02f;
  float slowMotionLookRoll = 0.01f;
  float underwaterLookRoll = 0.02f;
  float rollReturnSpeed = 4.0f;
  float underwaterRollReturnSpeed = 2.0f;
  // The weapon's sway from the look input: per look unit, at most maxSway, eased at swaySpeed.
  float swayAmount = 0.5f;
  float maxSway = 1.0f;
  float swaySpeed = 6.0f;

  Ref<InputState> inputState;  // on the body when not set
  Ref<PlayerVitals> vitals;    // on the body when not set
  Ref<PlayerMotor> motor;      // on the body when not set
  Ref<PlayerArsenal> arsenal;  // the weapon in hand; without one there are no sights
  Ref<Camera> viewCamera;      // whose field of view follows the sights

  float sightsZoom = 1.0f;  // how many times the sights magnify the hip view (set at creation)
  float zoomAmount = 0.0f;  // 0 at the hip .. 1 through the sights
  float fieldOfView = 65.0f;
  float sideValue = 0.0f;   // sideways sway, -1 .. 1 (negative: the weapon lags left)
  float raiseValue = 0.0f;  // vertical sway
  float jumpAmount = 0.0f;  // written by the camera rig: the weapon's dip on landing

  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnUpdate() override;

  // The vertical field of view that magnifies `hipFov` by `zoom` (both in degrees).
  static float ZoomedFov(float hipFov, float zoom);
  // How many times `zoomedFov` magnifies `hipFov`.
  static float ZoomOf(float hipFov, float zoomedFov);

  // The bob amounts in force, less through the sights.
  float SideBob() const { return sideBob * BobScale(); }
  float UpBob() const { return upBob * BobScale(); }
  float PitchBob() const { return pitchBob * BobScale(); }
  float YawBob() const { return yawBob * BobScale(); }
  float RollBob() const { return rollBob * BobScale(); }
  // Where the weapon holder sits under the camera now.
  Vec3 WeaponPosition() const;

 private:
  float BobScale() const;
  bool WantsSights() const;
};

}  // namespace fo
