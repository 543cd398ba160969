#include "platform/kit/InputState.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/input/Input.h"
#include "platform/math/Scalar.h"

namespace fo {
namespace {

constexpr float kDefaultSensitivity = 0.5f;

bool Read(const bool* flag) {
  return flag != nullptr && *flag;
}

}  // namespace

void InputState::Describe(Fields& fields) {
  fields("fireHold", fireHold);
  fields("zoomHold", zoomHold);
  fields("selectNextPress", selectNextPress);
  fields("crouchHold", crouchHold);
  fields("jumpPress", jumpPress);
  fields("sprintHold", sprintHold);
  fields("lookX", lookX);
  fields("lookY", lookY);
  fields("moveX", moveX);
  fields("moveY", moveY);
  fields("leanLeftHold", leanLeftHold);
  fields("leanRightHold", leanRightHold);
  fields("proneTogglePress", proneTogglePress);
  fields("reloadPress", reloadPress);
  fields("usePress", usePress);
  fields("meleePress", meleePress);
  fields("throwGrenadeHold", throwGrenadeHold);
  fields("cameraTogglePress", cameraTogglePress);
  fields("cameraToggleHold", cameraToggleHold);
  fields("selectWeaponPress", selectWeaponPress);
  fields("scroll", scroll);
  fields("mouseSensitivity", mouseSensitivity);
}

float InputState::TouchLookDivisor(float sensitivity) {
  const int percent = RoundHalfEven(sensitivity * 100.0f);
  return static_cast<float>(std::max(100 - percent, 1));
}

void InputState::OnUpdate() {
  const Application* app = services().app;
  const Input* input = services().input;
  if (app == nullptr || app->isPhonePlatform()) {
    ReadTouchControls(input);
  } else {
    ReadNamedInputs(input);
  }
  if (input != nullptr) {
    moveX = input->GetAxis(kMoveX);
    moveY = input->GetAxis(kMoveY);
    reloadPress = input->GetButtonDown(kReloadButton);
  }
}

void InputState::ReadTouchControls(const Input* input) {
  fireHold = Read(touchFlags.fire);
  zoomHold = Read(touchFlags.zoom);
  selectNextPress = Read(touchFlags.nextWeapon);
  crouchHold = Read(touchFlags.crouch);
  jumpPress = Read(touchFlags.jump);
  sprintHold = Read(touchFlags.sprint);
  const float sensitivity = storedSensitivity ? storedSensitivity() : kDefaultSensitivity;
  const float scale = engine().timeScale() / TouchLookDivisor(sensitivity);
  lookX = input != nullptr ? input->GetAxis(kTouchLookX) * scale : 0.0f;
  lookY = input != nullptr ? input->GetAxis(kTouchLookY) * scale : 0.0f;
}

void InputState::ReadNamedInputs(const Input* input) {
  if (input == nullptr) return;
  fireHold = input->GetButton(kFireButton);
  zoomHold = input->GetButton(kAimButton);
  selectNextPress = input->GetButtonDown(kNextWeaponButton);
  crouchHold = input->GetButton(kCrouchButton);
  jumpPress = input->GetButtonDown(kJumpButton);
  sprintHold = input->GetButton(kSprintButton);
  // The view stands still while the game is frozen, as it does on the touch pad.
  const float scale = engine().timeScale() > 0.0f ? mouseSensitivity : 0.0f;
  lookX = input->GetAxis(kMouseLookX) * scale;
  lookY = input->GetAxis(kMouseLookY) * scale;
}

}  // namespace fo
