// The settings' binding pages: a button for each slot of each action, on one side (keyboard and
// mouse, or controller) each page. A click on a slot waits for the next key or button pressed on
// that side (Input::CaptureNextCode) and binds it there; Escape (or the controller's Start)
// leaves the slot as it was, Delete empties it. A code that sits in another action's slot too is
// a conflict: both slots turn red and the notice names them; the player settles it. The reset
// buttons put one side's defaults back. Every change is written to the settings file at once and
// applied to the input.
//
// Slot buttons are named ACTION.key1, ACTION.key2, ACTION.pad1, ACTION.pad2 ("jump.key1"); the
// resets "ResetKeys" and "ResetController".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/input/InputBindings.h"
#include "platform/math/Vector.h"

namespace fo {

class Button;
class Text;
struct Services;

struct BindingSlotButton {
  std::size_t action = 0;
  BindingSide side = BindingSide::kKeyboardMouse;
  std::size_t slot = 0;
  Ref<Button> button;
  Ref<Text> caption;
};

struct KeyBindingControls {
  std::vector<BindingSlotButton> slots;
  Ref<Text> keysNotice;        // under the keyboard page
  Ref<Text> controllerNotice;  // under the controller page
  Vec4 slotColour{0.22f, 0.27f, 0.23f, 1.0f};
  Vec4 waitingColour{0.80f, 0.55f, 0.12f, 1.0f};
  Vec4 conflictColour{0.85f, 0.18f, 0.15f, 1.0f};
  std::optional<std::size_t> waiting;  // the slot waiting for its key

  static std::string SlotName(std::size_t action, BindingSide side, std::size_t slot);

  // A slot: wait for its key; a reset: the side's defaults. False for any other name.
  bool HandleClick(std::string_view name, Services& services);
  void Update(Services& services);
  void Cancel(Services& services);
  // Captions, colours and notices for the table as it stands.
  void Show(const InputBindings& bindings) const;

 private:
  void Store(Services& services) const;
  std::string Notice(const InputBindings& bindings, BindingSide side) const;
};

}  // namespace fo
