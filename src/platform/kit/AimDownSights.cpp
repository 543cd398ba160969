/*
 * Blends the view and the weapon between hip and sights through one number, zoomAmount. OnCreate
 * fixes the magnification; OnUpdate then moves zoomAmount and derives the field of view and the
 * sway. BobScale and WeaponPosition read the same number, so bob, weapon and view stay in step.
 */
#include "platform/kit/AimDownSights.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerArsenal.h"
#include "platform/kit/PlayerMotor.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponHandler.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"

namespace fo {

void AimDownSights::Describe(Fields& fields) {
  fields("defaultFov", defaultFov);
  fields("sightsFov", sightsFov);
  fields("zoomSpeed", zoomSpeed);
  fields("hipPosition", hipPosition);
  fields("sightsPosition", sightsPosition);
  fields("sideBob", sideBob);
  fields("upBob", upBob);
  fields("pitchBob", pitchBob);
  fields("yawBob", yawBob);
  fields("rollBob", rollBob);
  fields("sightsBobScale", sightsBobScale);
  fields("walkStrafeRoll", walkStrafeRoll);
  fields("sprintStrafeRoll", sprintStrafeRoll);
  fields("lookRoll", lookRoll);
  fields("slowMotionLookRoll", slowMotionLookRoll);
  fields("underwaterLookRoll", underwaterLookRoll);
  fields("rollReturnSpeed", rollReturnSpeed);
  fields("underwaterRollReturnSpeed", underwaterRollReturnSpeed);
  fields("swayAmount", swayAmount);
  fields("maxSway", maxSway);
  fields("swaySpeed", swaySpeed);
  fields("inputState", inputState);
  fields("vitals", vitals);
  fields("motor", motor);
  fields("arsenal", arsenal);
  fields("viewCamera", viewCamera);
  fields("sightsZoom", sightsZoom);
  fields("zoomAmount", zoomAmount);
  fields("fieldOfView", fieldOfView);
  fields("sideValue", sideValue);
  fields("raiseValue", raiseValue);
  fields("jumpAmount", jumpAmount);
}

void AimDownSights::OnCreate() {
  if (!inputState) inputState = gameObject().GetComponent<InputState>();
  if (!vitals) vitals = gameObject().GetComponent<PlayerVitals>();
  if (!motor) motor = gameObject().GetComponent<PlayerMotor>();
  fieldOfView = defaultFov;
  // Taken before OnUpdate can overwrite both angles from hipFieldOfView, so the ratio stays that
  // of the pair set at creation.
  sightsZoom = ZoomOf(defaultFov, sightsFov);
}

// Magnification divides the tangent of the half angle, not the angle: 90° at zoom 2 gives tan 45°
// / 2 = 0.5, so about 53°, not 45°. The clamps keep the tangent finite and the divisor above zero.
float AimDownSights::ZoomedFov(float hipFov, float zoom) {
  const float half = glm::radians(std::clamp(hipFov, 1.0f, 179.0f)) * 0.5f;
  return glm::degrees(2.0f * std::atan(std::tan(half) / std::max(zoom, 1e-3f)));
}

// Inverse of ZoomedFov: 65° against 45° gives 0.637 / 0.414, about 1.54, which turns a 90° hip
// view into about 66°.
float AimDownSights::ZoomOf(float hipFov, float zoomedFov) {
  const auto half_tan = [](float fov) {
    return std::tan(glm::radians(std::clamp(fov, 1.0f, 179.0f)) * 0.5f);
  };
  return half_tan(hipFov) / half_tan(zoomedFov);
}

// A weapon put away (for the knife, or while the off hand throws) has no sights to look through.
bool AimDownSights::WantsSights() const {
  // A missing input, arsenal or weapon means no sights, while a missing motor counts as not
  // sprinting.
  const InputState* input = inputState.get();
  const WeaponHandler* weapon = arsenal ? arsenal->CurrentWeapon() : nullptr;
  return input != nullptr && input->zoomHold && weapon != nullptr &&
         weapon->gameObject().activeInHierarchy() && !(motor && motor->sprinting);
}

void AimDownSights::OnUpdate() {
  const float dt = engine().clock().deltaTime;
  if (dt <= 0.0f) return;
  const bool sights = WantsSights();
  // Follows the wish, not the blend, so it is already true while zoomAmount is still climbing.
  if (vitals) vitals->zoomed = sights;
  // A steady rate: at zoomSpeed 8 the whole way takes an eighth of a second.
  zoomAmount = MoveTowards(zoomAmount, sights ? 1.0f : 0.0f, zoomSpeed * dt);
  if (hipFieldOfView) {
    defaultFov = hipFieldOfView();
    sightsFov = ZoomedFov(defaultFov, sightsZoom);
  }
  fieldOfView = Lerp(defaultFov, sightsFov, zoomAmount);
  if (Camera* camera = viewCamera.get()) camera->fieldOfView = fieldOfView;

  const InputState* input = inputState.get();
  const float look_x = input != nullptr ? input->lookX : 0.0f;
  const float look_y = input != nullptr ? input->lookY : 0.0f;
  // Capped at 1 so that a long frame lands on the target instead of overshooting it.
  const float ease = Clamp01(dt * swaySpeed);
  // The weapon trails the turn, hence the minus: look 3 × 0.5 gives -1.5, held to -1. Without look
  // input the target is 0 and the sway settles.
  sideValue = Lerp(sideValue, Clamp(-look_x * swayAmount, -maxSway, maxSway), ease);
  raiseValue = Lerp(raiseValue, Clamp(-look_y * swayAmount, -maxSway, maxSway), ease);
}

float AimDownSights::BobScale() const {
  return Lerp(1.0f, sightsBobScale, zoomAmount);
}

Vec3 AimDownSights::WeaponPosition() const {
  return Lerp(hipPosition, sightsPosition, zoomAmount);
}

}  // namespace fo
