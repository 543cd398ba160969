/*
 * Turns clicks on the binding slots into changes to the input's binding table. A slot click
 * records the slot's index in waiting and starts a capture; Update, called repeatedly, collects
 * the result, binds it, then stores and applies it. Clicks, captures and cancels all end in Show,
 * which redraws captions, colours and notices from the table and waiting, so waiting must be up to
 * date before Show runs.
 */
#include "front_end/KeyBindingControls.h"

#include <cctype>

#include "platform/config/SettingsFile.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "progress/GameSettings.h"

namespace fo {
namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  // toupper is undefined for negative values other than EOF, which a plain char may hold, hence
  // the cast to unsigned char first.
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// As a slot shows it: the controller page leaves out the "Pad " every name of its starts with and
// says which directions are the d-pad's.
std::string SlotCaption(InputCode code) {
  if (code.empty()) return "-";
  std::string name = InputCodeName(code);
  constexpr std::string_view kPad = "Pad ";
  if (code.source == InputSource::kPad && name.starts_with(kPad)) name.erase(0, kPad.size());
  // The d-pad, not a stick.
  if (code.source == InputSource::kPad && code.code >= kPadUp && code.code <= kPadRight) {
    // Added after the prefix is gone, so a name such as "Pad Up" would end as "D-PAD UP". The
    // range test relies on the four direction codes being consecutive.
    name = "D-pad " + name;
  }
  return Upper(name);
}

std::string_view Caption(std::size_t action) {
  return InputBindings::Actions()[action].caption;
}

}  // namespace

// Slots count from 0 but names from 1: slot 0 of "jump" on the keyboard side gives "jump.key1".
std::string KeyBindingControls::SlotName(std::size_t action, BindingSide side, std::size_t slot) {
  return std::string(InputBindings::Actions()[action].id) +
         (side == BindingSide::kPad ? ".pad" : ".key") + std::to_string(slot + 1);
}

bool KeyBindingControls::HandleClick(std::string_view name, Services& services) {
  Input* input = services.input;
  const bool keys_reset = name == "ResetKeys";
  if (keys_reset || name == "ResetController") {
    if (input == nullptr) return true;
    // Ends a pending capture first; otherwise the next press would still be bound over the
    // restored defaults.
    Cancel(services);
    const BindingSide side = keys_reset ? BindingSide::kKeyboardMouse : BindingSide::kPad;
    for (std::size_t action = 0; action < InputBindings::kActionCount; ++action)
      input->bindings().ResetAction(action, side);
    Store(services);
    Show(input->bindings());
    return true;
  }
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const Button* button = slots[i].button.get();
    if (button == nullptr || button->gameObject().name() != name) continue;
    // The name is one of ours, so the click counts as handled even with no input to act on.
    if (input == nullptr) return true;
    // A click while another slot waits simply moves the wait here; Show then restores the earlier
    // slot's look.
    waiting = i;
    input->CaptureNextCode(slots[i].side);
    Show(input->bindings());
    return true;
  }
  return false;
}

void KeyBindingControls::Update(Services& services) {
  Input* input = services.input;
  if (!waiting || input == nullptr) return;
  const std::optional<Input::CapturedCode> taken = input->TakeCapturedCode();
  // Nothing pressed yet: keep waiting. If the capture has ended without a result, fall through so
  // the slot stops waiting unchanged.
  if (!taken && input->capturing()) return;
  const BindingSlotButton& slot = slots[*waiting];
  waiting.reset();
  // An empty code empties the slot only when cleared is set; without it the old binding stays.
  if (taken && (taken->cleared || !taken->code.empty())) {
    input->bindings().Bind(slot.action, slot.side, slot.slot, taken->code);
    Store(services);
  }
  Show(input->bindings());
}

void KeyBindingControls::Cancel(Services& services) {
  if (!waiting) return;
  waiting.reset();
  if (Input* input = services.input) {
    input->CancelCapture();
    Show(input->bindings());
  }
}

void KeyBindingControls::Store(Services& services) const {
  Input* input = services.input;
  if (input == nullptr) return;
  if (services.settings != nullptr)
    GameSettings(*services.settings).WriteBindings(input->bindings());
  // Done even without a settings store, so the change still takes effect for this run.
  input->RefreshBindings();
}

void KeyBindingControls::Show(const InputBindings& bindings) const {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const BindingSlotButton& slot = slots[i];
    const InputCode code = bindings.SlotsOf(slot.action, slot.side)[slot.slot];
    const bool waits = waiting == i;
    if (slot.caption) slot.caption->setText(waits ? "PRESS..." : SlotCaption(code));
    if (Button* button = slot.button.get()) {
      Image* image = button->gameObject().GetComponent<Image>();
      const bool conflict = !code.empty() && bindings.OtherActionWith(slot.action, code);
      if (image != nullptr) {
        // Waiting outranks conflict, so a clashing slot being rebound shows the waiting colour.
        image->color = waits ? waitingColour : conflict ? conflictColour : slotColour;
      }
    }
  }
  if (keysNotice) keysNotice->setText(Notice(bindings, BindingSide::kKeyboardMouse));
  if (controllerNotice) controllerNotice->setText(Notice(bindings, BindingSide::kPad));
}

std::string KeyBindingControls::Notice(const InputBindings& bindings, BindingSide side) const {
  const bool pad = side == BindingSide::kPad;
  if (waiting && slots[*waiting].side == side) {
    return std::string(pad ? "PRESS A CONTROLLER BUTTON FOR "
                           : "PRESS A KEY OR MOUSE BUTTON FOR ") +
           std::string(Caption(slots[*waiting].action)) +
           (pad ? " - START: CANCEL, DELETE: NONE" : " - ESC: CANCEL, DELETE: NONE");
  }
  // Reports only the first clash in table order; once that is settled, the next redraw names the
  // next one.
  for (std::size_t action = 0; action < InputBindings::kActionCount; ++action) {
    for (InputCode code : bindings.SlotsOf(action, side)) {
      if (code.empty()) continue;
      if (auto other = bindings.OtherActionWith(action, code)) {
        return "CONFLICT: " + SlotCaption(code) + " IS BOUND TO " + std::string(Caption(action)) +
               " AND " + std::string(Caption(*other));
      }
    }
  }
  return pad ? "CLICK A SLOT, THEN PRESS THE CONTROLLER BUTTON FOR IT"
             : "CLICK A SLOT, THEN PRESS THE KEY OR MOUSE BUTTON FOR IT";
}

}  // namespace fo
