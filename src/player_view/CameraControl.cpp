/*
 * Places and turns the player's camera once per update. OnCreate gathers the references; OnUpdate
 * smooths the body's position and eye height, adds stance or bobbing, and leaves the result in
 * camPos for the first-person or third-person view. Much of the state carries over between frames:
 * the smoothed positions, the return speed and the camera's own local rotation, to which the
 * first-person view adds its offsets. The landing dip comes last and passes its amount on to the
 * sights.
 */
#include "player_view/CameraControl.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/math/Math.h"

namespace fo {
namespace {

// The first second after a scene loads levels any roll left over almost at once.
constexpr float kSettleTime = 1.0f;
// At 60 frames a second the camera loses about half (32 / 60) of its remaining local rotation per
// frame.
constexpr float kSettleReturnSpeed = 32.0f;
constexpr float kAnimationEnd = 0.99f;
// Makes deltaAmt 1 at 75 frames a second, so the animated angles are amounts per frame at that
// rate; at 60 frames a second they count 1.25 times.
constexpr float kFrameRateScale = 75.0f;

// The camera's own object wins if it carries the tag, then the first tagged object visited, then
// the own object again, so the result is never null.
GameObject* MainCameraObject(GameObject& own) {
  if (own.CompareTag("MainCamera")) return &own;
  GameObject* found = nullptr;
  own.scene().ForEachObject([&](GameObject& object) {
    if (found == nullptr && object.CompareTag("MainCamera")) found = &object;
  });
  return found != nullptr ? found : &own;
}

}  // namespace

// Whole turns are dropped before the limits apply: with limits -80 and 80, an angle of 370 gives
// 10 and not 80.
float CameraControl::ClampAngle(float angle, float min, float max) {
  return Clamp(Remainder(angle, 360.0f), min, max);
}

void CameraControl::Describe(Fields& fields) {
  fields("playerObj", playerObj);
  fields("weaponObj", weaponObj);
  fields("myTransform", myTransform);
  fields("playerMotor", playerMotor);
  fields("aimDownSights", aimDownSights);
  fields("lookController", lookController);
  fields("originShifter", originShifter);
  fields("playerVitals", playerVitals);
  fields("InputComponent", InputComponent);
  fields("weaponSway", weaponSway);
  fields("viewAnimator", viewAnimator);
  fields("AnimatorComponent", AnimatorComponent);
  fields("playerArsenal", playerArsenal);
  fields("currentWeaponHandler", currentWeaponHandler);
  fields("playerAvatar", playerAvatar);
  fields("constantLooking", constantLooking);
  fields("CameraAnglesAnim", CameraAnglesAnim);
  fields("tempCamAngles", tempCamAngles);
  fields("deltaAmt", deltaAmt);
  fields("returnSpeedAmt", returnSpeedAmt);
  fields("landState", landState);
  fields("landStartTime", landStartTime);
  fields("landTime", landTime);
  fields("landAmt", landAmt);
  fields("landValue", landValue);
  fields("gunDown", gunDown);
  fields("allowThirdPerson", allowThirdPerson);
  fields("allowFirstPerson", allowFirstPerson);
  fields("thirdPersonActive", thirdPersonActive);
  fields("dampVel", dampVel);
  fields("camSmoothSpeed", camSmoothSpeed);
  fields("lerpSpeedAmt", lerpSpeedAmt);
  fields("playerObjTransform", playerObjTransform);
  fields("mainCameraTransform", mainCameraTransform);
  fields("movingTime", movingTime);
  fields("targetPos", targetPos);
  fields("targetPos2", targetPos2);
  fields("camPos", camPos);
  fields("tempLerpPos", tempLerpPos);
  fields("rollAmt", rollAmt);
  fields("lookRollAmt", lookRollAmt);
  fields("offset", offset);
  fields("offsetAmt", offsetAmt);
  fields("minZoom", minZoom);
  fields("maxZoom", maxZoom);
  fields("vertical", vertical);
  fields("horizontal", horizontal);
  fields("verticalMin", verticalMin);
  fields("verticalMax", verticalMax);
  fields("angleState", angleState);
  fields("tpState", tpState);
  fields("tpPressTime", tpPressTime);
  fields("tpPressState", tpPressState);
  fields("rotating", rotating);
  fields("idleRotating", idleRotating);
  fields("rotated", rotated);
  fields("zoomDistance", zoomDistance);
  fields("previousZoomDist", previousZoomDist);
  fields("zoomState", zoomState);
  fields("sphereSizeTpCol", sphereSizeTpCol);
  fields("rayTestPadding", rayTestPadding);
  fields("smoothedDistance", smoothedDistance);
  fields("targetDistance", targetDistance);
  fields("currentDistance", currentDistance);
  fields("direction", direction);
  fields("camRotation", camRotation);
  fields("tpSwitching", tpSwitching);
  fields("tpScopeState", tpScopeState);
  fields("fpZoomHeadHeight", fpZoomHeadHeight);
  fields("tpModeSwitchZoomDist", tpModeSwitchZoomDist);
  fields("distanceVelocity", distanceVelocity);
  fields("dampVelocity", dampVelocity);
  fields("dampOrg", dampOrg);
  fields("stancePos", stancePos);
  fields("stancePosAmt", stancePosAmt);
  fields("viewUnderwater", viewUnderwater);
  fields("clipMask", clipMask);
}

// The set-up, before the first frame: every reference the rig needs, from the scene's layout.
void CameraControl::OnCreate() {
  myTransform = &gameObject();
  playerObjTransform = playerObj;
  mainCameraTransform = MainCameraObject(gameObject());
  GameObject* body = playerObj.get();
  if (body != nullptr) {
    playerVitals = body->GetComponent<PlayerVitals>();
    // This must come before the holder lookup below, which finds the sway and the arsenal on
    // weaponObj.
    if (playerVitals) weaponObj = playerVitals->weaponObj;
  }
  if (GameObject* pivot = gameObject().parent()) {
    lookController = pivot->GetComponent<LookController>();
    viewAnimator = pivot->GetComponent<ViewAnimator>();
  }
  if (GameObject* holder = weaponObj.get()) {
    weaponSway = holder->GetComponent<WeaponSway>();
    playerArsenal = holder->GetComponent<PlayerArsenal>();
  }
  if (body != nullptr) {
    playerMotor = body->GetComponent<PlayerMotor>();
    aimDownSights = body->GetComponent<AimDownSights>();
    InputComponent = body->GetComponent<InputState>();
    originShifter = body->GetComponent<OriginShifter>();
  }
  AnimatorComponent = gameObject().GetComponent<Animator>();
  currentDistance = 0.0f;
  zoomDistance = 0.0f;
  offsetAmt = offset;
  // Opens the moving window at scene load, so the camera follows without smoothing until
  // kMovingWindow has passed.
  movingTime = static_cast<float>(engine().clock().sceneLoadTime);
}

void CameraControl::OnUpdate() {
  const Clock& clock = engine().clock();
  const auto now = static_cast<float>(clock.time);
  const float dt = clock.deltaTime;
  const float time_scale = clock.timeScale;
  const float sdt = clock.smoothDeltaTime;
  const GameObject* body = playerObj.get();
  const PlayerMotor* motor = playerMotor.get();
  // While time stands still, or without a body or motor, the camera stays where it was. The
  // helpers called inside use playerObj and playerMotor without testing them again, so they depend
  // on this check.
  if (time_scale > 0.0f && dt > 0.0f && sdt > 0.0f && now > 0.0f && body != nullptr &&
      motor != nullptr) {
    currentWeaponHandler = playerArsenal ? playerArsenal->CurrentWeapon() : nullptr;
    if (allowThirdPerson) ToggleInput(now, dt);
    SightsFromThirdPerson(now);
    ReadAnimatedAngles();
    // Must follow ReadAnimatedAngles, which would otherwise write the finished clip's last offsets
    // over the zero.
    if (AnimatorComponent &&
        AnimatorComponent->GetCurrentStateInfo(0).normalizedTime > kAnimationEnd) {
      CameraAnglesAnim = Vec3(0.0f);
    }
    const Transform& placement = body->transform();
    targetPos = placement.position();
    if (!thirdPersonActive) targetPos += placement.right() * motor->leanPosition;
    // Called before SmoothDamp reads tempLerpPos, because after an origin shift it also rewrites
    // that position.
    const float smoothing = PositionSmoothingTime(now, dt, time_scale);
    tempLerpPos = SmoothDamp(tempLerpPos, targetPos, dampVel, smoothing, sdt);
    // Eye height has its own smoothing time, apart from the body's position, and enters camPos
    // only in first person.
    dampOrg = SmoothDamp(dampOrg, motor->eyeHeight, dampVelocity, motor->eyeHeightSmoothTime, sdt);

    const bool zoomed = playerVitals && playerVitals->zoomed;
    // The first match wins: moving while crouched comes before prone, and prone before swimming.
    // With offsetAmt.y at 2, lying prone gives a stancePos of -1.4.
    const float stance = motor->crouched && motor->moving ? 0.5f
                         : motor->prone                   ? -0.7f
                         : motor->swimming && zoomed      ? -0.3f
                                                          : 0.0f;
    stancePos = offsetAmt.y * stance;
    // Eased in both views though only the third-person camPos uses it, so a switch of view finds
    // it up to date.
    stancePosAmt = Lerp(stancePosAmt, stancePos, dt * 4.0f);

    Vec2 bob_position{0.0f};
    if (viewAnimator) bob_position = viewAnimator->cameraPositionAnim;
    const AimDownSights* sights = aimDownSights.get();
    const float side_bob = sights != nullptr ? sights->SideBob() : 0.0f;
    const float up_bob = sights != nullptr ? sights->UpBob() : 0.0f;
    if (thirdPersonActive) {
      camPos = tempLerpPos + placement.up() * stancePosAmt;
      ThirdPersonView(now, dt, sdt, time_scale);
    } else {
      // The sideways bob follows the body's right while eye height and vertical bob follow kUp.
      // Without sights both bob factors are 0 and only the eye height remains.
      camPos = tempLerpPos + placement.right() * (bob_position.x * side_bob) +
               kUp * (dampOrg + bob_position.y * up_bob);
      FirstPersonView(dt, time_scale);
    }
  }
  // Runs outside the check above; with dt at 0 its step is 0, so a pause holds the dip where it
  // is.
  LandingDip(now, dt);
}

// The animator's clips write the angle offsets; without a clip driving them they keep their
// value (a script may have set them).
void CameraControl::ReadAnimatedAngles() {
  const Animator* animator = AnimatorComponent.get();
  if (animator == nullptr) return;
  CameraAnglesAnim = {animator->Channel(kAnglesX, CameraAnglesAnim.x),
                      animator->Channel(kAnglesY, CameraAnglesAnim.y),
                      animator->Channel(kAnglesZ, CameraAnglesAnim.z)};
}

// Returns the smoothing time for SmoothDamp, where 0 means no lag. Just after an origin shift the
// position is reset and the current time kept; inside the moving window the time is 0; after that
// it grows by at most dt per frame. Reaching 0.1 from 0 therefore takes a tenth of a second, and
// the lag comes in gradually.
float CameraControl::PositionSmoothingTime(float now, float dt, float timeScale) {
  if (const OriginShifter* shifter = originShifter.get();
      shifter != nullptr && now < shifter->lastShiftTime + 0.1f * timeScale) {
    tempLerpPos = playerObj->transform().position();  // the view jumps with the world
    return lerpSpeedAmt;
  }
  if (now < movingTime + kMovingWindow) {
    lerpSpeedAmt = 0.0f;
    return 0.0f;
  }
  lerpSpeedAmt = MoveTowards(lerpSpeedAmt, BodyNormallyPlaced() ? camSmoothSpeed : 0.01f, dt);
  return lerpSpeedAmt;
}

// A body detached at the start belongs at the top of the scene, any other directly under the
// motor's mainObject. The null test matters: without it, a body with no parent would match an
// unset mainObject.
bool CameraControl::BodyNormallyPlaced() const {
  const GameObject* parent = playerObj->parent();
  const bool detached = playerVitals && playerVitals->detachedAtStart;
  if (detached) return parent == nullptr;
  return parent != nullptr && parent == playerMotor->mainObject.get();
}

void CameraControl::FirstPersonView(float dt, float timeScale) {
  if (tpState) ReturnToFirstPerson();
  Transform& camera = transform();
  // The pivot moves first because it carries the camera along; in the other order its move would
  // push the camera off camPos.
  if (Transform* pivot = camera.parent()) pivot->setPosition(camPos);
  camera.setPosition(camPos);
  if (lookController) lookController->thirdPerson = false;

  const AimDownSights* sights = aimDownSights.get();
  // Without sights the return speed keeps its last value, so it stays at 32 once the settling
  // second has set it.
  const float land_return = sights != nullptr ? sights->rollReturnSpeed : returnSpeedAmt;
  const float water_return = sights != nullptr ? sights->underwaterRollReturnSpeed : returnSpeedAmt;
  if (engine().clock().timeSinceSceneLoad() < kSettleTime) {
    returnSpeedAmt = kSettleReturnSpeed;
  } else {
    returnSpeedAmt = viewUnderwater ? water_return : land_return;
  }

  if (sights != nullptr) {
    if (playerMotor->sprinting) {
      rollAmt = sights->sprintStrafeRoll;
      // At normal time scale this is 0, so looking around while sprinting adds no roll; at half
      // speed it is -500 times slowMotionLookRoll.
      lookRollAmt = (1.0f - timeScale) * -1000.0f * sights->slowMotionLookRoll;
    } else {
      rollAmt = sights->walkStrafeRoll;
      lookRollAmt = viewUnderwater     ? -100.0f * sights->underwaterLookRoll
                    : timeScale < 1.0f ? (1.0f - timeScale) * -500.0f * sights->slowMotionLookRoll
                                       : -100.0f * sights->lookRoll;
    }
  }

  // The rotation is first drawn towards zero, then read back and given this frame's offsets. In
  // the other order part of the fresh offsets would be lost at once.
  camera.setLocalRotation(Slerp(camera.localRotation(), IdentityRotation(), dt * returnSpeedAmt));
  // The clamp limits a long stall to one second's worth of animated angle.
  deltaAmt = Clamp(dt, 0.0f, 1.0f) * kFrameRateScale;
  const Vec3 angles = EulerAngles(camera.localRotation());
  Vec3 anim{0.0f};
  if (viewAnimator) anim = viewAnimator->cameraAngleAnim;
  const float pitch_bob = sights != nullptr ? sights->PitchBob() : 0.0f;
  const float yaw_bob = sights != nullptr ? sights->YawBob() : 0.0f;
  const float roll_bob = sights != nullptr ? sights->RollBob() : 0.0f;
  const float side_value = sights != nullptr ? sights->sideValue : 0.0f;
  const float rolling = dt * returnSpeedAmt;
  // The pitch takes the yaw animation and the yaw the pitch animation, crosswise.
  const float pitch = angles.x - anim.y * yaw_bob * deltaAmt + deltaAmt * CameraAnglesAnim.x;
  const float yaw = angles.y - anim.x * pitch_bob * deltaAmt + deltaAmt * CameraAnglesAnim.y;
  // Lean, strafe and look roll use the same dt × returnSpeedAmt as the pull towards zero, so a
  // held input settles at a fixed angle whatever the frame rate: a leanRoll of 2 ends near -6
  // degrees.
  const float roll = angles.z - anim.z * roll_bob * deltaAmt + deltaAmt * CameraAnglesAnim.z -
                     3.0f * playerMotor->leanRoll * rolling -
                     playerMotor->sideInput * rollAmt * rolling -
                     side_value * lookRollAmt * rolling;
  tempCamAngles = Euler(pitch, yaw, roll);
  camera.setLocalRotation(tempCamAngles);
}

void CameraControl::LandingDip(float now, float dt) {
  const PlayerMotor* motor = playerMotor.get();
  if (motor == nullptr) return;
  if (motor->fallDistance < kLandingFall && !motor->jumping) {
    // landState lets one landing start one dip; without it, standing on the ground would restart
    // the dip every frame.
    if (!landState) {
      landStartTime = now;
      landState = true;
    }
  } else if (landState && landStartTime + landTime < now) {
    // Rearmed only once the body is off the ground and the last dip has run out, so a quick hop
    // does not start a second dip over the first.
    landState = false;
  }
  if (now < landStartTime + landTime) {
    const float step = std::min(0.1f, dt);
    // Down for the first half of landTime, up for the second. With landTime 0.4 and landAmt 1,
    // landValue reaches about -0.2 and returns to about 0; the capped step keeps one slow frame
    // from overshooting far.
    landValue += now <= landStartTime + landTime * 0.5f ? -landAmt * step : landAmt * step;
  } else {
    // Clears what uneven frame times left over, so dips do not add up to a lasting offset.
    landValue = 0.0f;
  }
  const bool zoomed = playerVitals && playerVitals->zoomed;
  // A landValue of -0.2 lowers the gun by 0.06, or by 0.02 when zoomed.
  gunDown = landValue * (zoomed ? 0.1f : 0.3f);
  if (AimDownSights* sights = aimDownSights.get()) {
    // Held at 0 during the moving window, so the landing at scene load does not shake the sights.
    sights->jumpAmount = now > movingTime + kMovingWindow ? gunDown : 0.0f;
  }
}

}  // namespace fo
