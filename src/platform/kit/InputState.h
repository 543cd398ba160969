// The player's input for this frame, in one place for the player's components to read: fire,
// aim, next weapon, crouch, jump, sprint and the look axes.
//
// On a phone platform the buttons come from the on-screen controls' flags, which the game owns
// and hands over as pointers (touchFlags), and the look from the touch pad's axes divided by
// (100 - p), p the stored look sensitivity in percent, times the time scale. Elsewhere they come
// from the named inputs and the mouse axes. Read once a frame, before the components that use it
// (it sits on the player's body, above the rig).
#pragma once

#include <functional>
#include <string_view>

#include "platform/core/Component.h"

namespace fo {

class Input;

// Where the on-screen controls keep their state; any pointer may be null (read as false).
struct TouchControlFlags {
  const bool* fire = nullptr;
  const bool* zoom = nullptr;
  const bool* nextWeapon = nullptr;
  const bool* crouch = nullptr;
  const bool* jump = nullptr;
  const bool* sprint = nullptr;
};

class InputState : public Component {
 public:
  FO_COMPONENT(InputState)

  bool fireHold = false;
  bool zoomHold = false;
  bool selectNextPress = false;
  bool crouchHold = false;
  bool jumpPress = false;
  bool sprintHold = false;
  float lookX = 0.0f;  // positive turns right
  float lookY = 0.0f;  // positive looks up
  float moveX = 0.0f;  // strafe, -1 left .. 1 right
  float moveY = 0.0f;  // -1 back .. 1 forward
  bool leanLeftHold = false;
  bool leanRightHold = false;
  bool proneTogglePress = false;
  bool reloadPress = false;
  bool usePress = false;
  bool meleePress = false;
  bool throwGrenadeHold = false;
  bool cameraTogglePress = false;
  bool cameraToggleHold = false;
  int selectWeaponPress = 0;  // 1..6 when that weapon's key went down this frame, else 0
  float scroll = 0.0f;
  float mouseSensitivity = 1.0f;

  TouchControlFlags touchFlags;
  // The stored look sensitivity (0..1); the game's settings own it. Unset: 0.5.
  std::function<float()> storedSensitivity;

  // Named inputs read off the phone platform.
  static constexpr std::string_view kFireButton = "Fire1";
  static constexpr std::string_view kAimButton = "Aim";
  static constexpr std::string_view kNextWeaponButton = "Switch Weapon";
  static constexpr std::string_view kCrouchButton = "Crouch";
  static constexpr std::string_view kJumpButton = "Jump";
  static constexpr std::string_view kSprintButton = "Sprint";
  static constexpr std::string_view kTouchLookX = "TPadHor";
  static constexpr std::string_view kTouchLookY = "TPadVer";
  static constexpr std::string_view kMouseLookX = "Mouse X";
  static constexpr std::string_view kMouseLookY = "Mouse Y";
  static constexpr std::string_view kMoveX = "Horizontal";
  static constexpr std::string_view kMoveY = "Vertical";
  static constexpr std::string_view kReloadButton = "Reload";

  void Describe(Fields& fields) override;
  void OnUpdate() override;

  // The divisor of the touch look for a stored sensitivity: 100 - p, p the sensitivity in
  // percent rounded half to even, never below 1 (a stored 1.0 would divide by zero).
  static float TouchLookDivisor(float sensitivity);

 private:
  void ReadTouchControls(const Input* input);
  void ReadNamedInputs(const Input* input);
};

}  // namespace fo
