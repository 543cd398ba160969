/*
 * Merges touch flags, named buttons and axes into plain fields, buttons first and then axes.
 * OnUpdate writes these input fields anew each frame, so no press or look carries over, and a
 * component that runs earlier in the frame still sees the previous frame's values.
 */
#include "platform/kit/InputState.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/input/Input.h"
#include "platform/math/Scalar.h"

namespace fo {
namespace {

constexpr float kDefaultSensitivity = 0.5f;

// A control that was never handed over reads as not held.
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
  fields("stickLookRate", stickLookRate);
}

// A higher sensitivity means a smaller divisor and a faster turn: 0.5 gives 50, 0.9 gives 10, and
// 1.0 or more stays at 1.
float InputState::TouchLookDivisor(float sensitivity) {
  const int percent = RoundHalfEven(sensitivity * 100.0f);
  return static_cast<float>(std::max(100 - percent, 1));
}

void InputState::OnUpdate() {
  // A run without an input service has only the touch flags: its named inputs all read as idle.
  static const Input kNothing;
  const Input& input = services().input != nullptr ? *services().input : kNothing;
  ReadButtons(input);
  ReadAxes(input);
}

void InputState::ReadButtons(const Input& input) {
  // Chosen by whether the pointer is set, not by its value: an autoFire that points to false still
  // silences the on-screen control.
  const bool* fireControl = autoFire != nullptr ? autoFire : touchFlags.fire;
  fireHold = Read(fireControl) || input.GetButton(kFireButton);
  zoomHold = Read(touchFlags.zoom) || input.GetButton(kAimButton);
  selectNextPress = Read(touchFlags.nextWeapon) || input.GetButtonDown(kNextWeaponButton);
  crouchHold = Read(touchFlags.crouch) || input.GetButton(kCrouchButton);
  jumpPress = Read(touchFlags.jump) || input.GetButtonDown(kJumpButton);
  sprintHold = Read(touchFlags.sprint) || input.GetButton(kSprintButton);
  leanLeftHold = input.GetButton(kLeanLeftButton);
  leanRightHold = input.GetButton(kLeanRightButton);
  proneTogglePress = input.GetButtonDown(kProneButton);
  reloadPress = input.GetButtonDown(kReloadButton);
  usePress = input.GetButtonDown(kUseButton);
  meleePress = input.GetButtonDown(kMeleeButton);
  throwGrenadeHold = input.GetButton(kThrowGrenadeButton);
  cameraTogglePress = input.GetButtonDown(kCameraToggleButton);
  cameraToggleHold = input.GetButton(kCameraToggleButton);
  // Cleared first because the loop runs only while it is 0. The lowest number wins: with "Weapon2"
  // and "Weapon5" down in the same frame the result is 2.
  selectWeaponPress = 0;
  for (int n = 1; n <= static_cast<int>(std::size(kWeaponButtons)) && selectWeaponPress == 0; ++n) {
    if (input.GetButtonDown(kWeaponButtons[n - 1])) selectWeaponPress = n;
  }
}

void InputState::ReadAxes(const Input& input) {
  // Opposite sources cancel and agreeing ones stop at the limit: a key at 1 plus a stick at 0.5
  // gives 1. Each axis is limited on its own, so both can be 1 together.
  moveX = Clamp(input.GetAxis(kMoveX) + input.GetAxis(kTouchMoveX), -1.0f, 1.0f);
  moveY = Clamp(input.GetAxis(kMoveY) + input.GetAxis(kTouchMoveY), -1.0f, 1.0f);
  scroll = input.GetAxis(kScroll);
  const Clock& clock = engine().clock();
  // The mouse term below has no time factor and would still turn a frozen view, so look is cleared
  // here. Movement and scroll are already read and stay live.
  if (clock.timeScale <= 0.0f) {
    lookX = lookY = 0.0f;
    return;
  }
  const float sensitivity = storedSensitivity ? storedSensitivity() : kDefaultSensitivity;
  // At normal speed and sensitivity 0.5 this is 1 / 50 = 0.02 look units per unit of pad travel,
  // and half that at half speed.
  const float touch = clock.timeScale / TouchLookDivisor(sensitivity);
  const LookOptions& options = input.lookOptions;
  // No frame time here: the axis is already travel, and multiplying would make the turn depend on
  // the frame rate.
  const float mouse = mouseSensitivity * options.mouseScale;
  // The stick turns at the same rate in slow motion as the mouse does: it is the player's hand,
  // not the world, that moves.
  const float stick = stickLookRate * options.stickScale * clock.unscaledDeltaTime;
  const float mouse_up = options.invertMouseY ? -1.0f : 1.0f;
  const float stick_up = options.invertStickY ? -1.0f : 1.0f;
  // Only the stick is clamped, since it is a deflection: full tilt at rate 15 and scale 1 adds
  // 0.25 in a 1/60 s frame. Touch and mouse are distances and may be any size.
  lookX = input.GetAxis(kTouchLookX) * touch + input.GetAxis(kMouseLookX) * mouse +
          Clamp(input.GetAxis(kStickLookX), -1.0f, 1.0f) * stick;
  lookY = input.GetAxis(kTouchLookY) * touch + input.GetAxis(kMouseLookY) * mouse * mouse_up +
          Clamp(input.GetAxis(kStickLookY), -1.0f, 1.0f) * stick * stick_up;
}

}  // namespace fo
