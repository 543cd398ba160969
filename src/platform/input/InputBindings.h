// The binding table: which keys, mouse buttons and controller buttons hold each named input.
// Every action has two slots on the keyboard-and-mouse side and two on the controller side; a
// slot holds one code or none. The table starts with the defaults below, which a player can
// rebind one slot at a time, and reset.
//
//   action (file id)    named input      keyboard / mouse       controller
//   move_forward        "Move Forward"   W, Up                  (left stick)
//   move_back           "Move Back"      S, Down
//   move_left           "Move Left"      A, Left
//   move_right          "Move Right"     D, Right
//   fire                "Fire1"          Mouse Left             Pad Right Trigger
//   aim                 "Aim"            Mouse Right            Pad Left Trigger
//   jump                "Jump"           Space                  Pad A
//   sprint              "Sprint"         Left Shift             Pad Left Stick
//   crouch              "Crouch"         C, Left Ctrl           Pad B
//   prone               "Prone"          F                      Pad Down
//   lean_left           "Lean Left"      Z                      Pad Left
//   lean_right          "Lean Right"     X                      Pad Right
//   reload              "Reload"         R                      Pad X
//   grenade             "ThrowGrenade"   G                      Pad Left Shoulder
//   melee               "Melee"          V                      Pad Right Stick
//   use                 "Use"            E                      Pad Right Shoulder
//   switch_weapon       "Switch Weapon"  Q                      Pad Y
//   camera              "Camera Toggle"  T                      Pad Up, Pad View
//   weapon_1..weapon_6  "Weapon1".."6"   1..6
//
// The four movement inputs make the axes "Horizontal" and "Vertical" (Input does that). The
// back key is not in the table: Escape, a phone's back key and the controller's Start always
// are "Back", so that no binding can shut a player in.
//
// A code may sit in several actions' slots; the settings panel shows that as a conflict
// (OtherActionWith) and leaves it to the player.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/input/InputCode.h"

namespace fo {

enum class BindingSide : std::uint8_t { kKeyboardMouse, kPad };

struct InputAction {
  std::string_view id;       // the settings file's name
  std::string_view input;    // the named button it holds
  std::string_view caption;  // as the settings panel shows it
  std::array<InputCode, 2> keys;
  std::array<InputCode, 2> pad;
};

class InputBindings {
 public:
  static constexpr std::size_t kSlots = 2;
  using Slots = std::array<InputCode, kSlots>;

  static std::span<const InputAction> Actions();
  static std::optional<std::size_t> FindAction(std::string_view id);
  // Keys and mouse buttons go on the keyboard-and-mouse side, controller buttons on the other.
  static BindingSide SideOf(InputCode code);
  // Escape, a phone's back key and the controller's Start: "Back", never bound to an action.
  static bool IsBackCode(InputCode code);

  InputBindings() { ResetToDefaults(); }

  const Slots& SlotsOf(std::size_t action, BindingSide side) const;
  // False, and nothing changed, for an action or slot out of range, a code of the other side or
  // a back code.
  bool Bind(std::size_t action, BindingSide side, std::size_t slot, InputCode code);
  void ResetToDefaults();
  // Back to the defaults for one side of one action.
  void ResetAction(std::size_t action, BindingSide side);
  bool IsDefault(std::size_t action, BindingSide side) const;

  // The first other action with `code` in a slot, if any.
  std::optional<std::size_t> OtherActionWith(std::size_t action, InputCode code) const;
  // Calls visit(action) for every action that has `code` in a slot.
  template <typename Visit>
  void ForEachActionWith(InputCode code, Visit&& visit) const {
    if (code.empty()) return;
    for (std::size_t action = 0; action < kActionCount; ++action) {
      const Slots& slots = SlotsOf(action, SideOf(code));
      if (slots[0] == code || slots[1] == code) visit(action);
    }
  }

  // The settings file's text of one side of an action: the codes' names joined by ", ", "none"
  // for an empty side. Parse takes the same text back (names in any case, "none" or nothing for
  // no code); false, with the reason and nothing changed, for a name it does not know, a back
  // code, a code of the other side or more codes than slots.
  std::string SlotsText(std::size_t action, BindingSide side) const;
  bool ParseSlots(std::size_t action, BindingSide side, std::string_view text, std::string& error);

  // Rises with every change, so that whoever feeds the table's inputs can see it changed.
  std::uint64_t version() const { return version_; }

  static constexpr std::size_t kActionCount = 24;

 private:
  Slots& Mutable(std::size_t action, BindingSide side);

  std::array<Slots, kActionCount> keys_{};
  std::array<Slots, kActionCount> pad_{};
  std::uint64_t version_ = 0;
};

}  // namespace fo
