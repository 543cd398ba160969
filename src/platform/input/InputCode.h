// One key, mouse button or game-controller button, as the binding table and the settings file
// name it. Keys are USB HID keyboard usage ids (the numbers SDL calls scancodes: A is 4, Space
// 44), which name a key by its place on the keyboard, not by the letter a layout prints on it;
// mouse buttons are 1 left, 2 middle, 3 right, 4 and 5 the side buttons; controller buttons are
// PadButton, the triggers among them.
//
// Names are the ones a player reads: "W", "Left Shift", "Space", "Mouse Left", "Pad A",
// "Pad Right Trigger". ParseInputCode reads them back, ignoring case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fo {

enum class InputSource : std::uint8_t { kNone, kKey, kMouse, kPad };

enum PadButton : int {
  kPadA,
  kPadB,
  kPadX,
  kPadY,
  kPadView,  // "Back" on older controllers
  kPadGuide,
  kPadStart,
  kPadLeftStick,
  kPadRightStick,
  kPadLeftShoulder,
  kPadRightShoulder,
  kPadUp,
  kPadDown,
  kPadLeft,
  kPadRight,
  kPadLeftTrigger,
  kPadRightTrigger,
  kPadButtonCount,
};

// The keys the game itself names (the rest are reached through the name table).
namespace keys {
inline constexpr int kA = 4;
inline constexpr int kW = 26;
inline constexpr int kOne = 30;
inline constexpr int kEscape = 41;
inline constexpr int kSpace = 44;
inline constexpr int kDelete = 76;
inline constexpr int kRight = 79;
inline constexpr int kLeft = 80;
inline constexpr int kDown = 81;
inline constexpr int kUp = 82;
inline constexpr int kAcBack = 270;  // a phone's back key
}  // namespace keys

struct InputCode {
  InputSource source = InputSource::kNone;
  int code = 0;

  static constexpr InputCode Key(int usage) { return {InputSource::kKey, usage}; }
  static constexpr InputCode Mouse(int button) { return {InputSource::kMouse, button}; }
  static constexpr InputCode Pad(PadButton button) { return {InputSource::kPad, button}; }

  constexpr bool empty() const { return source == InputSource::kNone; }
  constexpr bool operator==(const InputCode&) const = default;
};

// "" for an empty code; a key without a name of its own reads "Key 123".
std::string InputCodeName(InputCode code);
std::optional<InputCode> ParseInputCode(std::string_view name);

}  // namespace fo
