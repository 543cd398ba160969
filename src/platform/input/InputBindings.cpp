/*
 * Keeps which codes drive which action, in one table for keyboard and mouse and one for the
 * controller, both indexed by an action's place in the default table. Codes enter through Bind or
 * ParseSlots, which refuse back keys and codes of the other side, or are copied from the defaults
 * by the resets. SlotsText and ParseSlots turn an action's slots into text and back. Changes raise
 * version_, but nothing here tells Input, so RefreshBindings has to follow a change for held keys
 * to move to their new actions.
 */
#include "platform/input/InputBindings.h"

#include <algorithm>

namespace fo {
namespace {

constexpr InputCode Key(int usage) {
  return InputCode::Key(usage);
}
constexpr InputCode Pad(PadButton button) {
  return InputCode::Pad(button);
}
constexpr InputCode kNone{};

// USB HID usage ids of the default keys that have no name in InputCode.h.
constexpr int kC = 6, kD = 7, kE = 8, kF = 9, kG = 10, kQ = 20, kR = 21, kS = 22, kT = 23, kV = 25,
              kX = 27, kZ = 29;
constexpr int kLeftCtrl = 224, kLeftShift = 225;

// An action is known by its index here, and Input.cpp counts on the first four being forward,
// back, left and right, so new entries belong after those. The first string is the id FindAction
// looks up; the second is the button name Input feeds, which must match what game code reads. The
// movement actions have no controller codes because the stick reaches the axes through
// SetStickMovement. The weapon keys count up from kOne, as the digit keys have consecutive usage
// ids.
constexpr std::array<InputAction, InputBindings::kActionCount> kActions{{
    {"move_forward", "Move Forward", "FORWARD", {Key(keys::kW), Key(keys::kUp)}, {}},
    {"move_back", "Move Back", "BACKWARD", {Key(kS), Key(keys::kDown)}, {}},
    {"move_left", "Move Left", "STRAFE LEFT", {Key(keys::kA), Key(keys::kLeft)}, {}},
    {"move_right", "Move Right", "STRAFE RIGHT", {Key(kD), Key(keys::kRight)}, {}},
    {"fire", "Fire1", "FIRE", {InputCode::Mouse(1), kNone}, {Pad(kPadRightTrigger), kNone}},
    {"aim", "Aim", "AIM", {InputCode::Mouse(3), kNone}, {Pad(kPadLeftTrigger), kNone}},
    {"jump", "Jump", "JUMP", {Key(keys::kSpace), kNone}, {Pad(kPadA), kNone}},
    {"sprint", "Sprint", "SPRINT", {Key(kLeftShift), kNone}, {Pad(kPadLeftStick), kNone}},
    {"crouch", "Crouch", "CROUCH", {Key(kC), Key(kLeftCtrl)}, {Pad(kPadB), kNone}},
    {"prone", "Prone", "PRONE", {Key(kF), kNone}, {Pad(kPadDown), kNone}},
    {"lean_left", "Lean Left", "LEAN LEFT", {Key(kZ), kNone}, {Pad(kPadLeft), kNone}},
    {"lean_right", "Lean Right", "LEAN RIGHT", {Key(kX), kNone}, {Pad(kPadRight), kNone}},
    {"reload", "Reload", "RELOAD", {Key(kR), kNone}, {Pad(kPadX), kNone}},
    {"grenade", "ThrowGrenade", "GRENADE", {Key(kG), kNone}, {Pad(kPadLeftShoulder), kNone}},
    {"melee", "Melee", "MELEE", {Key(kV), kNone}, {Pad(kPadRightStick), kNone}},
    {"use", "Use", "USE", {Key(kE), kNone}, {Pad(kPadRightShoulder), kNone}},
    {"switch_weapon", "Switch Weapon", "NEXT WEAPON", {Key(kQ), kNone}, {Pad(kPadY), kNone}},
    {"camera", "Camera Toggle", "CAMERA", {Key(kT), kNone}, {Pad(kPadUp), Pad(kPadView)}},
    {"weapon_1", "Weapon1", "WEAPON 1", {Key(keys::kOne), kNone}, {}},
    {"weapon_2", "Weapon2", "WEAPON 2", {Key(keys::kOne + 1), kNone}, {}},
    {"weapon_3", "Weapon3", "WEAPON 3", {Key(keys::kOne + 2), kNone}, {}},
    {"weapon_4", "Weapon4", "WEAPON 4", {Key(keys::kOne + 3), kNone}, {}},
    {"weapon_5", "Weapon5", "WEAPON 5", {Key(keys::kOne + 4), kNone}, {}},
    {"weapon_6", "Weapon6", "WEAPON 6", {Key(keys::kOne + 5), kNone}, {}},
}};

// Written for an action without codes, so that a cleared binding can be told from one never
// written; ParseSlots takes it back as no codes.
constexpr std::string_view kNoCode = "none";

// Returns a view into the caller's text, which must outlive it. Text of nothing but spaces and
// tabs comes back empty.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::span<const InputAction> InputBindings::Actions() {
  return kActions;
}

// The match is exact, including case; an unknown id gives nullopt, not a default action.
std::optional<std::size_t> InputBindings::FindAction(std::string_view id) {
  for (std::size_t i = 0; i < kActions.size(); ++i) {
    if (kActions[i].id == id) return i;
  }
  return std::nullopt;
}

// These codes stay out of the tables so that no rebinding can take away the way back;
// Input::SetCodeHeld handles them before it looks at any action.
bool InputBindings::IsBackCode(InputCode code) {
  return code == InputCode::Key(keys::kEscape) || code == InputCode::Key(keys::kAcBack) ||
         code == InputCode::Pad(kPadStart);
}

// Whatever is not from a controller counts as keyboard and mouse, even the empty code, so test for
// empty before comparing sides.
BindingSide InputBindings::SideOf(InputCode code) {
  return code.source == InputSource::kPad ? BindingSide::kPad : BindingSide::kKeyboardMouse;
}

// The index is not checked here; callers must keep it below kActionCount.
const InputBindings::Slots& InputBindings::SlotsOf(std::size_t action, BindingSide side) const {
  return side == BindingSide::kPad ? pad_[action] : keys_[action];
}

// Does not raise version_: whoever writes through the reference does that.
InputBindings::Slots& InputBindings::Mutable(std::size_t action, BindingSide side) {
  return side == BindingSide::kPad ? pad_[action] : keys_[action];
}

// False means refused; true also covers a slot that already held the code. An empty code clears
// the slot on either side. A code in use by another action is accepted, and OtherActionWith is
// there to find such a clash.
bool InputBindings::Bind(std::size_t action, BindingSide side, std::size_t slot, InputCode code) {
  if (action >= kActionCount || slot >= kSlots) return false;
  if (!code.empty() && (SideOf(code) != side || IsBackCode(code))) return false;
  Slots& slots = Mutable(action, side);
  // Nothing changed, so version_ stays as it is.
  if (slots[slot] == code) return true;
  // The same code twice in one action would be one binding shown twice.
  if (!code.empty() && slots[1 - slot] == code) slots[1 - slot] = InputCode{};
  // Crouch has C and Left Ctrl by default: binding Left Ctrl to slot 0 leaves Left Ctrl there and
  // slot 1 empty. The 1 - slot above works only while an action has two slots per side.
  slots[slot] = code;
  ++version_;
  return true;
}

void InputBindings::ResetToDefaults() {
  for (std::size_t action = 0; action < kActionCount; ++action) {
    keys_[action] = kActions[action].keys;
    pad_[action] = kActions[action].pad;
  }
  ++version_;
}

// Only the given side goes back to its defaults; the action's other side keeps the player's codes.
void InputBindings::ResetAction(std::size_t action, BindingSide side) {
  if (action >= kActionCount) return;
  Mutable(action, side) = side == BindingSide::kPad ? kActions[action].pad : kActions[action].keys;
  ++version_;
}

// Slots are compared in order, so Crouch with Left Ctrl first and C second is not the default. An
// unknown action counts as default, since a reset would do nothing for it.
bool InputBindings::IsDefault(std::size_t action, BindingSide side) const {
  if (action >= kActionCount) return true;
  return SlotsOf(action, side) ==
         (side == BindingSide::kPad ? kActions[action].pad : kActions[action].keys);
}

std::optional<std::size_t> InputBindings::OtherActionWith(std::size_t action,
                                                          InputCode code) const {
  std::optional<std::size_t> other;
  ForEachActionWith(code, [&](std::size_t found) {
    // The walk goes on after a hit, so the test on other keeps the first action found.
    if (found != action && !other) other = found;
  });
  return other;
}

// Empty slots are skipped, so positions are not kept: a code alone in slot 1 is written as a
// single name and read back into slot 0.
std::string InputBindings::SlotsText(std::size_t action, BindingSide side) const {
  std::string text;
  for (InputCode code : SlotsOf(action, side)) {
    if (code.empty()) continue;
    if (!text.empty()) text += ", ";
    text += InputCodeName(code);
  }
  return text.empty() ? std::string(kNoCode) : text;
}

// All or nothing: codes gather in a local array and reach the table only after the whole text has
// passed, so a failure leaves the old binding in place. The error text is set only when false is
// returned.
bool InputBindings::ParseSlots(std::size_t action, BindingSide side, std::string_view text,
                               std::string& error) {
  if (action >= kActionCount) {
    error = "no such action";
    return false;
  }
  Slots parsed{};
  std::size_t count = 0;
  text = Trimmed(text);
  // Empty text and "none" skip the loop with no codes parsed, which clears both slots.
  if (!text.empty() && text != kNoCode) {
    while (true) {
      // Without a comma find gives npos, substr then takes all the rest, and the loop ends at the
      // check for npos below.
      const std::size_t comma = text.find(',');
      const std::string_view name = Trimmed(text.substr(0, comma));
      const std::optional<InputCode> code = ParseInputCode(name);
      if (!code) {
        // Cut to 40 characters so that a long line of garbage does not flood the message.
        error = "\"" + std::string(name.substr(0, 40)) + "\" is not a key, mouse button or " +
                "controller button";
        return false;
      }
      if (IsBackCode(*code)) {
        error = "\"" + std::string(name) + "\" is always the back key";
        return false;
      }
      if (SideOf(*code) != side) {
        error = "\"" + std::string(name) + "\" belongs to the " +
                (side == BindingSide::kPad ? "keyboard and mouse" : "controller") +
                ", not to this side";
        return false;
      }
      // Counts different codes: C, C, V fits, as the second C was not stored. Once both slots are
      // full, any further name is refused.
      if (count == kSlots) {
        error = "at most " + std::to_string(kSlots) + " codes";
        return false;
      }
      // Searches only the filled part, as the places after count are still empty.
      if (std::find(parsed.begin(), parsed.begin() + count, *code) == parsed.begin() + count) {
        parsed[count++] = *code;
      }
      if (comma == std::string_view::npos) break;
      text.remove_prefix(comma + 1);
    }
  }
  // Reading the same binding again leaves version_ alone.
  if (SlotsOf(action, side) != parsed) {
    Mutable(action, side) = parsed;
    ++version_;
  }
  return true;
}

}  // namespace fo
