// The camera rig's third-person mode: the toggle, the orbit behind and above the player, its
// zoom, the free and the idle orbit, the line-of-sight correction, and the ways back to first
// person. It runs inside the rig's per-frame order (CameraControl.cpp), on the same fields.
//
// Angles: `horizontal` is the look's world yaw and `vertical` its pitch upwards (the look
// controller counts its pitch downwards), so the orbit rotation Euler(-vertical, horizontal, 0)
// faces where the player looks.
#include <algorithm>
#include <cmath>

#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/kit2/WeaponSwitcher.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "player_view/CameraControl.h"

namespace fo {
namespace {

constexpr std::string_view kUsableTag = "Usable";
constexpr std::string_view kNoHitMarkTag = "NoHitMark";

// An angle of [0, 360) as one of (-180, 180].
float Signed(float degrees) {
  return degrees > 180.0f ? degrees - 360.0f : degrees;
}

}  // namespace

// Step 3: a press in first person goes out at once (and its release does not come back); a tap
// in third person starts the way back; a hold orbits.
void CameraControl::ToggleInput(float now, float dt) {
  const InputState* input = InputComponent.get();
  if (input == nullptr) return;
  if (input->cameraTogglePress) {
    tpPressTime = now;
    tpPressState = false;
    if (!thirdPersonActive) {
      tpPressState = true;
      thirdPersonActive = true;
    }
  }
  if (!input->cameraToggleHold) {
    if (now < tpPressTime + kTapFrames * dt && !tpPressState) {
      if (!thirdPersonActive) {
        thirdPersonActive = true;
      } else if (allowFirstPerson && !tpSwitching) {
        tpSwitching = true;
      }
    }
    rotating = false;
    if (idleRotating) rotated = false;
    tpPressState = true;
    return;
  }
  const bool zoomed = playerVitals && playerVitals->zoomed;
  if (now > tpPressTime + kHoldToOrbit && !zoomed) rotating = true;
}

bool CameraControl::WeaponReady(float now) const {
  const WeaponHandler* weapon = currentWeaponHandler.get();
  const float switched = playerArsenal ? playerArsenal->switchTime : -16.0f;
  return weapon != nullptr && now > switched + weapon->readyTime;
}

// Step 4: a weapon that aims in first person takes the view there while its sights are up.
void CameraControl::SightsFromThirdPerson(float now) {
  const WeaponHandler* weapon = currentWeaponHandler.get();
  if (weapon == nullptr || !weapon->aimInFirstPerson) {
    tpScopeState = false;
    return;
  }
  const bool zoomed = playerVitals && playerVitals->zoomed;
  if (zoomed && thirdPersonActive && WeaponReady(now)) {
    thirdPersonActive = false;
    tpScopeState = true;
  }
  if (tpScopeState && !zoomed) {
    tpScopeState = false;
    thirdPersonActive = true;
  }
}

// The look takes the pivot's world direction as its own, so the orbit starts where the view was;
// the camera starts close to the eye and eases out.
void CameraControl::EnterThirdPerson(float /*now*/) {
  const Transform* pivot = transform().parent();
  if (LookController* look = lookController.get(); look != nullptr && pivot != nullptr) {
    const Vec3 angles = EulerAngles(pivot->rotation());
    look->SetBaseRotation(IdentityRotation());
    look->lookYaw = angles.y;
    look->lookPitch = Clamp(Signed(angles.x), look->minPitch, look->maxPitch);
  }
  if (pivot != nullptr) camRotation = pivot->rotation();
  currentDistance = 0.0f;
  zoomDistance = maxZoom * 0.65f;
  const bool sprinting = playerMotor && playerMotor->sprinting;
  smoothedDistance = tpModeSwitchZoomDist - (sprinting ? 0.35f : 0.2f);
  if (weaponSway) weaponSway->setEnabled(false);
  tpState = true;
}

void CameraControl::ThirdPersonView(float now, float dt, float sdt, float timeScale) {
  if (!tpState) EnterThirdPerson(now);
  if (const PlayerAvatar* avatar = playerAvatar.get()) constantLooking = avatar->constantLooking;
  if (weaponObj) weaponObj->transform().setRotation(transform().rotation());
  LookController* look = lookController.get();
  if (look != nullptr) {
    look->thirdPerson = true;
    horizontal = look->lookYaw;
    vertical = ClampAngle(-look->lookPitch, verticalMin, verticalMax);
  }
  horizontal = ClampAngle(horizontal, -360.0f, 360.0f);
  smoothedDistance = Lerp(smoothedDistance, zoomDistance, sdt * 9.0f);
  const Transform& body = playerObj->transform();
  targetPos2 = camPos + body.up() * (offsetAmt.y * 1.25f);
  camRotation =
      Slerp(camRotation, Euler(-vertical, horizontal, 0.0f), sdt * 0.35f * 60.0f / timeScale);
  if (smoothedDistance != 0.0f) {
    direction = camRotation * Vec3(-offsetAmt.x / smoothedDistance, 0.0f, -1.0f);
  }
  if (tpSwitching) {
    SwitchBackStep(now, sdt, dt);
  } else {
    DistanceAndZoomStep(now, sdt, dt);
  }
  PlaceOrbit(now);
  if (playerMotor && !playerMotor->moving) {
    if (AimDownSights* sights = aimDownSights.get()) sights->sideValue = sights->raiseValue = 0.0f;
  }
}

// The camera closes in to the eye; once nearly there the next frame is first person.
void CameraControl::SwitchBackStep(float now, float sdt, float dt) {
  offsetAmt.x = Lerp(offsetAmt.x, 0.0f, sdt * 6.0f);
  offsetAmt.y = Lerp(offsetAmt.y, fpZoomHeadHeight, sdt * 6.0f);
  zoomDistance = tpModeSwitchZoomDist;
  currentDistance = SmoothDamp(currentDistance, 0.0f, distanceVelocity, 0.075f, dt);
  if (smoothedDistance >= tpModeSwitchZoomDist + 0.2f) return;
  smoothedDistance = targetDistance = currentDistance = zoomDistance = 0.0f;
  if (PlayerAvatar* avatar = playerAvatar.get()) avatar->lastFirstPersonTime = now;
  thirdPersonActive = false;
  tpSwitching = false;
}

// Comes in at once when something blocks the view and eases back out when it clears; zooms in
// through the sights and, while the toggle is held, with the wheel.
void CameraControl::DistanceAndZoomStep(float now, float sdt, float dt) {
  targetDistance = AdjustLineOfSight(targetPos2, direction);
  currentDistance = std::min(targetDistance + 0.5f, SmoothDamp(currentDistance, targetDistance,
                                                               distanceVelocity, 0.15f, dt));
  offsetAmt.x = Lerp(offsetAmt.x, offset.x, sdt * 6.0f);
  offsetAmt.y = Lerp(offsetAmt.y, offset.y, sdt * 6.0f);
  const bool zoomed = playerVitals && playerVitals->zoomed;
  if (zoomed) {
    if (!zoomState) {
      zoomState = true;
      previousZoomDist = zoomDistance;
    }
    const WeaponHandler* weapon = currentWeaponHandler.get();
    if (WeaponReady(now) && weapon->meleeSwingDelay == 0.0f) zoomDistance = minZoom;
    return;
  }
  if (zoomState) {
    zoomState = false;
    zoomDistance = previousZoomDist;
  }
  if (rotating) {
    const float scroll = InputComponent ? InputComponent->scroll : 0.0f;
    zoomDistance = Clamp(zoomDistance - 5.0f * scroll, minZoom, maxZoom);
  }
}

float CameraControl::AdjustLineOfSight(const Vec3& target, const Vec3& along) const {
  const PhysicsWorld* physics = services().physics;
  if (physics == nullptr || zoomDistance <= 0.0f || glm::length(along) <= 0.0f) return 0.0f;
  RayHit hit;
  if (!physics->SphereCast(target, sphereSizeTpCol, glm::normalize(along), zoomDistance, &hit,
                           static_cast<LayerMask>(clipMask)) ||
      hit.object == nullptr) {
    return 0.0f;
  }
  if (hit.object->CompareTag(kUsableTag) || hit.object->CompareTag(kNoHitMarkTag)) return 0.0f;
  return hit.distance - zoomDistance + rayTestPadding;
}

// The camera orbits by itself while the toggle is held, or while the player stands idle and
// does nothing at all.
bool CameraControl::Orbits(float now) const {
  if (rotating) return true;
  const InputState* input = InputComponent.get();
  if (input == nullptr) return false;
  const WeaponHandler* weapon = currentWeaponHandler.get();
  const float released = weapon != nullptr ? weapon->fireReleaseTime : -16.0f;
  const GameObject* body = playerObj.get();
  const auto* weapons = body != nullptr ? body->GetComponent<WeaponSwitcher>() : nullptr;
  const bool throwing = weapons != nullptr && weapons->throwing;
  const bool zoomed = playerVitals && playerVitals->zoomed;
  return input->moveX == 0.0f && input->moveY == 0.0f && !input->fireHold &&
         !input->throwGrenadeHold && !input->meleePress && now >= released + 0.1f && !throwing &&
         !constantLooking && !zoomed;
}

void CameraControl::PlaceOrbit(float now) {
  Transform& camera = transform();
  Transform* pivot = camera.parent();
  LookController* look = lookController.get();
  const InputState* input = InputComponent.get();
  Transform* placed = &camera;
  if (Orbits(now)) {
    if (angleState && pivot != nullptr) {
      pivot->setRotation(camera.rotation());
      angleState = false;
    }
    const bool moving = input != nullptr && (input->moveX != 0.0f || input->moveY != 0.0f);
    if (rotating && moving) {
      idleRotating = false;
      rotated = true;
    } else {
      idleRotating = true;
    }
    if (look != nullptr) look->idleOrbit = true;
    camera.setRotation(camRotation);
  } else {
    if (!angleState && pivot != nullptr) {
      if (rotated && look != nullptr) {
        look->lookYaw = EulerAngles(pivot->rotation()).y;
        rotated = false;
      }
      camera.setPosition(pivot->position());
      camera.setRotation(pivot->rotation());
      angleState = true;
    }
    idleRotating = false;
    if (look != nullptr) look->idleOrbit = false;
    if (pivot != nullptr) {
      pivot->setRotation(camRotation);
      placed = pivot;
    }
  }
  const Transform& body = playerObj->transform();
  placed->setPosition(camPos + direction * (currentDistance + smoothedDistance) +
                      body.up() * offsetAmt.y);
}

// The look is given the orbit's direction, so the first-person view faces where the camera did.
void CameraControl::ReturnToFirstPerson() {
  Transform& camera = transform();
  Transform* pivot = camera.parent();
  if (pivot != nullptr) {
    pivot->setRotation(Euler(-vertical, horizontal, 0.0f));
    camera.setRotation(pivot->rotation());
  }
  if (LookController* look = lookController.get()) {
    look->SetBaseRotation(IdentityRotation());
    look->lookYaw = horizontal;
    look->lookPitch = Clamp(-vertical, look->minPitch, look->maxPitch);
    look->idleOrbit = false;
  }
  if (WeaponSway* sway = weaponSway.get()) {
    sway->setEnabled(true);
    sway->localRaise = sway->localSide = 0.0f;
  }
  tpState = false;
}

}  // namespace fo
