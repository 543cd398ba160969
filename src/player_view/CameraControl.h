// The camera rig on the main camera: every frame it puts the view at the player's eye, smoothed,
// with the head bob, the lean, strafe and look roll and the animated angle offsets the kit
// computes, and gives the weapon a short dip when the player lands. The enemies find the player
// through it (playerObj, weaponObj).
//
// The scene it relies on: the camera node is a child of the pivot, which carries the look
// controller and the view animator; the player's body (playerObj) carries the motor, vitals,
// sights and input (and, where a scene uses it, the origin shifter); the weapon holder (the
// vitals' weapon object) carries the arsenal and the weapon sway; the camera object carries the
// camera animator, whose clips drive the "CameraAnglesAnim.x/y/z" channels.
//
// It runs in the update phase after the body and the pivot (it lies below them), so it places
// the view where the body went this frame, before the weapons fire from the eye.
//
// Third person (CameraControlThirdPerson.cpp): the camera toggle swings the view out behind and
// above the player, where it orbits at a zoomable distance; holding the toggle orbits freely
// around him, and a player who stands idle can look around him without turning. Level geometry
// between him and the camera brings it in. A tap swings it back in to first person, and sights
// on a weapon that asks for it drop to first person until they are lowered.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class AimDownSights;
class Animator;
class InputState;
class LookController;
class OriginShifter;
class PlayerArsenal;
class PlayerAvatar;
class PlayerMotor;
class PlayerVitals;
class ViewAnimator;
class WeaponHandler;
class WeaponSway;

class CameraControl : public Component {
 public:
  FO_COMPONENT(CameraControl)

  Ref<GameObject> playerObj;
  Ref<GameObject> weaponObj;
  Ref<GameObject> myTransform;
  Ref<PlayerMotor> playerMotor;
  Ref<AimDownSights> aimDownSights;
  Ref<LookController> lookController;
  Ref<OriginShifter> originShifter;
  Ref<PlayerVitals> playerVitals;
  Ref<InputState> InputComponent;
  Ref<WeaponSway> weaponSway;
  Ref<ViewAnimator> viewAnimator;
  Ref<Animator> AnimatorComponent;
  Ref<PlayerArsenal> playerArsenal;
  Ref<WeaponHandler> currentWeaponHandler;
  Ref<PlayerAvatar> playerAvatar;
  bool constantLooking = false;
  Vec3 CameraAnglesAnim{0.0f};
  Quat tempCamAngles = IdentityRotation();
  float deltaAmt = 0.0f;
  float returnSpeedAmt = 4.0f;
  bool landState = false;
  float landStartTime = 0.0f;
  float landTime = 0.35f;
  float landAmt = 1.0f;
  float landValue = 0.0f;
  float gunDown = 0.0f;
  bool allowThirdPerson = true;
  bool allowFirstPerson = true;
  bool thirdPersonActive = false;
  Vec3 dampVel{0.0f};
  float camSmoothSpeed = 0.075f;
  float lerpSpeedAmt = 0.0f;
  Ref<GameObject> playerObjTransform;
  Ref<GameObject> mainCameraTransform;
  // Set by whatever moves the player abruptly. It starts at the scene's load time: the mission
  // places the player at its spawn point, and the view goes there with him, not after him.
  float movingTime = 0.0f;
  Vec3 targetPos{1.0f};
  Vec3 targetPos2{0.0f};
  Vec3 camPos{0.0f};
  Vec3 tempLerpPos{1.0f};
  float rollAmt = 0.0f;
  float lookRollAmt = 0.0f;
  Vec2 offset{0.0f};
  Vec2 offsetAmt{0.0f};
  float minZoom = 1.45f;
  float maxZoom = 10.0f;
  float vertical = 0.0f;
  float horizontal = 0.0f;
  float verticalMin = -25.0f;
  float verticalMax = 85.0f;
  bool angleState = false;
  bool tpState = false;
  float tpPressTime = 0.0f;
  bool tpPressState = true;
  bool rotating = false;
  bool idleRotating = false;
  bool rotated = false;
  float zoomDistance = 0.0f;
  float previousZoomDist = 0.0f;
  bool zoomState = false;
  float sphereSizeTpCol = 0.3f;
  float rayTestPadding = -0.5f;
  float smoothedDistance = 0.0f;
  float targetDistance = 0.0f;
  float currentDistance = 0.0f;
  Vec3 direction{0.0f};
  Quat camRotation = IdentityRotation();
  bool tpSwitching = false;
  bool tpScopeState = false;
  float fpZoomHeadHeight = 1.27f;
  float tpModeSwitchZoomDist = 0.65f;
  float distanceVelocity = 0.0f;
  float dampVelocity = 0.0f;
  float dampOrg = 0.0f;
  float stancePos = 0.0f;
  float stancePosAmt = 0.0f;
  bool viewUnderwater = false;
  int clipMask = 1;  // layers that block the third-person camera, bit n for layer n

  // The three channels of the camera animator's clips.
  static constexpr std::string_view kAnglesX = "CameraAnglesAnim.x";
  static constexpr std::string_view kAnglesY = "CameraAnglesAnim.y";
  static constexpr std::string_view kAnglesZ = "CameraAnglesAnim.z";
  static constexpr float kMovingWindow = 0.75f;  // seconds after movingTime without smoothing
  static constexpr float kLandingFall = 1.25f;   // a shorter fall gives no dip

  // The remainder of angle / 360 (with the sign of angle), clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);

  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnUpdate() override;

  // The line-of-sight test of the orbit: a sphere of sphereSizeTpCol cast from `target` along
  // `direction`, at most zoomDistance far, against clipMask; what it hits (unless tagged "Usable"
  // or "NoHitMark") brings the camera in: the hit distance − zoomDistance + rayTestPadding.
  // 0 when the view is clear. One sphere cast.
  float AdjustLineOfSight(const Vec3& target, const Vec3& direction) const;

  static constexpr float kTapFrames = 30.0f;   // a release within this many frames is a tap
  static constexpr float kHoldToOrbit = 0.2f;  // seconds held before the camera orbits freely

 private:
  void ReadAnimatedAngles();
  // The third-person mode (CameraControlThirdPerson.cpp).
  void ToggleInput(float now, float dt);
  void SightsFromThirdPerson(float now);
  void EnterThirdPerson(float now);
  void ThirdPersonView(float now, float dt, float sdt, float timeScale);
  void SwitchBackStep(float now, float sdt, float dt);
  void DistanceAndZoomStep(float now, float sdt, float dt);
  bool Orbits(float now) const;
  void PlaceOrbit(float now);
  void ReturnToFirstPerson();
  bool WeaponReady(float now) const;
  float PositionSmoothingTime(float now, float dt, float timeScale);
  bool BodyNormallyPlaced() const;
  void FirstPersonView(float dt, float timeScale);
  void LandingDip(float now, float dt);
};

}  // namespace fo
