// The player's input for this frame, in one place for the player's components to read.
//
// Every source counts at once: the on-screen controls' flags (which the game owns and hands over
// as pointers, touchFlags), the keyboard, mouse and gamepad through the named inputs, and the
// touch pad. A control is held while any source holds it. A "press" is true in the frame its
// named button goes down; a touch flag counts as long as it is set, since the controls copy their
// state into it.
//
// Automatic fire: when `autoFire` is given (the game's ray that watches what lies under the aim),
// it takes the place of the on-screen fire control, so on a touch screen the gun fires exactly
// while a target is under the aim; "Fire1" (a mouse button, a controller's trigger) fires as
// well, so that a player with one can shoot at whatever he likes.
//
// Walking: "Horizontal" and "Vertical" (keys, a controller's stick) and the on-screen stick's
// "TStickHor" and "TStickVer", added and kept within −1..1.
//
// Look, in the look controller's units, for this frame:
//   touch pad  "TPadHor", "TPadVer" ÷ (100 − p) × the time scale, p the stored look sensitivity
//              in percent (the pad reports its travel since the last frame);
//   mouse      "Mouse X", "Mouse Y" × mouseSensitivity (its travel since the last frame);
//   stick      "Gamepad Look X", "Gamepad Look Y" (−1..1) × stickLookRate × the frame's duration:
//              a rate, so the view turns as fast at any frame rate.
// The mouse and the stick also follow the player's look options (Input::lookOptions): a factor
// on each, and up and down swapped when inverted. The touch pad has its stored sensitivity.
// While the game is frozen (time scale 0) there is no look.
//
// Read once a frame, before the components that use it (it sits on the player's body, above the
// rig).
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
  float moveX = 0.0f;  // strafe, -1..1, right positive
  float moveY = 0.0f;  // forward, -1..1, forward positive
  bool leanLeftHold = false;
  bool leanRightHold = false;
  bool proneTogglePress = false;
  bool reloadPress = false;
  bool usePress = false;
  bool meleePress = false;
  bool throwGrenadeHold = false;
  bool cameraTogglePress = false;
  bool cameraToggleHold = false;
  int selectWeaponPress = 0;  // 1..6 when "Weapon1".."Weapon6" went down this frame, else 0
  float scroll = 0.0f;        // the wheel's turn this frame, away from the player positive

  float mouseSensitivity = 0.1f;  // look units per unit of mouse axis
  float stickLookRate = 15.0f;    // look units per second with the stick pushed all the way

  TouchControlFlags touchFlags;
  const bool* autoFire = nullptr;  // replaces touchFlags.fire when set
  // The stored look sensitivity (0..1); the game's settings own it. Unset: 0.5.
  std::function<float()> storedSensitivity;

  // The named inputs read.
  static constexpr std::string_view kFireButton = "Fire1";
  static constexpr std::string_view kAimButton = "Aim";
  static constexpr std::string_view kNextWeaponButton = "Switch Weapon";
  static constexpr std::string_view kCrouchButton = "Crouch";
  static constexpr std::string_view kJumpButton = "Jump";
  static constexpr std::string_view kSprintButton = "Sprint";
  static constexpr std::string_view kLeanLeftButton = "Lean Left";
  static constexpr std::string_view kLeanRightButton = "Lean Right";
  static constexpr std::string_view kProneButton = "Prone";
  static constexpr std::string_view kReloadButton = "Reload";
  static constexpr std::string_view kUseButton = "Use";
  static constexpr std::string_view kMeleeButton = "Melee";
  static constexpr std::string_view kThrowGrenadeButton = "ThrowGrenade";
  static constexpr std::string_view kCameraToggleButton = "Camera Toggle";
  static constexpr std::string_view kWeaponButtons[] = {"Weapon1", "Weapon2", "Weapon3",
                                                        "Weapon4", "Weapon5", "Weapon6"};
  static constexpr std::string_view kMoveX = "Horizontal";
  static constexpr std::string_view kMoveY = "Vertical";
  static constexpr std::string_view kTouchMoveX = "TStickHor";  // the on-screen stick's, added
  static constexpr std::string_view kTouchMoveY = "TStickVer";
  static constexpr std::string_view kScroll = "Mouse Scroll Wheel";
  static constexpr std::string_view kTouchLookX = "TPadHor";
  static constexpr std::string_view kTouchLookY = "TPadVer";
  static constexpr std::string_view kMouseLookX = "Mouse X";
  static constexpr std::string_view kMouseLookY = "Mouse Y";
  static constexpr std::string_view kStickLookX = "Gamepad Look X";
  static constexpr std::string_view kStickLookY = "Gamepad Look Y";

  void Describe(Fields& fields) override;
  void OnUpdate() override;

  // The divisor of the touch look for a stored sensitivity: 100 - p, p the sensitivity in
  // percent rounded half to even, never below 1 (a stored 1.0 would divide by zero).
  static float TouchLookDivisor(float sensitivity);

 private:
  void ReadButtons(const Input& input);
  void ReadAxes(const Input& input);
};

}  // namespace fo
