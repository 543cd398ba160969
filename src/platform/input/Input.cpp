/*
 * Turns held codes, trigger travel and stick movement into named buttons and axes, and shows them
 * to readers one frame at a time. A code change updates the list of held codes, then works out
 * again each action bound to that code and feeds the result by name, through the same setters that
 * other feeders use. Latch moves the fed half of every entry into the half the getters read.
 * Nothing here locks, so feeding, latching and reading must not overlap across threads.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace fo {
namespace {

constexpr std::string_view kHorizontal = "Horizontal";
constexpr std::string_view kVertical = "Vertical";
// The movement actions' places in the table: forward, back, left, right.
constexpr std::size_t kMoveForward = 0, kMoveBack = 1, kMoveLeft = 2, kMoveRight = 3;

bool IsBackCode(InputCode code) {
  return InputBindings::IsBackCode(code);
}

}  // namespace

// The reference holds only until another name is added, as the vector may then move its entries;
// use it at once.
Input::Entry& Input::EntryFor(std::string_view name) {
  for (Entry& entry : entries_) {
    if (entry.name == name) return entry;
  }
  entries_.push_back(Entry{.name = std::string(name)});
  return entries_.back();
}

// Never returns null, so the getters use the result unchecked. A new entry starts with everything
// released and its axis at 0.
const Input::Entry* Input::Read(std::string_view name) const {
  for (Entry& entry : entries_) {
    if (entry.name == name) {
      entry.read = true;
      return &entry;
    }
  }
  // Reading an unknown name adds it once, so that the names read can be listed.
  entries_.push_back(Entry{.name = std::string(name), .read = true});
  return &entries_.back();
}

// The flag is what lets Latch notice a press and release that cancel out before the frame. Feeding
// the same state again does not count as a change.
void Input::SetButton(std::string_view name, bool held) {
  Entry& entry = EntryFor(name);
  if (entry.fedHeld == held) return;
  entry.fedHeld = held;
  entry.changedSinceLatch = true;
}

void Input::SetAxis(std::string_view name, float value) {
  EntryFor(name).fedAxis = value;
}

// The codes and the per-action memory are cleared along with the entries; otherwise the next event
// would publish from keys held before. A running capture is left alone.
void Input::ReleaseAll() {
  for (Entry& entry : entries_) {
    if (entry.fedHeld) {
      entry.fedHeld = false;
      entry.changedSinceLatch = true;
    }
    entry.fedAxis = 0.0f;
  }
  heldCodes_.fill(InputCode{});
  actionHeld_.fill(false);
  actionTravel_.fill(0.0f);
  triggerTravel_.fill(0.0f);
  backHeld_ = false;
  stickMovement_ = Vec2(0.0f);
}

// Free places in the list hold the empty code, so without the first test an empty code would count
// as held.
bool Input::CodeHeld(InputCode code) const {
  return !code.empty() && std::find(heldCodes_.begin(), heldCodes_.end(), code) != heldCodes_.end();
}

void Input::SetCodeHeld(InputCode code, bool held) {
  if (code.empty()) return;
  // Only presses go to the capture. Releases pass on, so a key that was down before the capture
  // began can still be let go.
  if (held && capture_.active && CapturePress(code)) return;
  const auto at = std::find(heldCodes_.begin(), heldCodes_.end(), code);
  if (held && at == heldCodes_.end()) {
    const auto free = std::find(heldCodes_.begin(), heldCodes_.end(), InputCode{});
    // With the list full the press is dropped, and its release later finds nothing to remove.
    if (free == heldCodes_.end()) return;
    *free = code;
  } else if (!held && at != heldCodes_.end()) {
    *at = InputCode{};
  }
  // With Escape and Start both down, letting go of one keeps "Back" held.
  if (IsBackCode(code)) {
    const bool back = std::any_of(heldCodes_.begin(), heldCodes_.end(), IsBackCode);
    if (back != backHeld_) SetButton(kBack, back);
    backHeld_ = back;
    return;
  }
  bindings_.ForEachActionWith(code, [this](std::size_t action) { PublishAction(action); });
}

// A trigger's travel is apart from its held state: SetTriggerTravel moves the axis, while only
// SetCodeHeld makes the button held.
float Input::CodeTravel(InputCode code) const {
  if (code == InputCode::Pad(kPadLeftTrigger)) return triggerTravel_[0];
  if (code == InputCode::Pad(kPadRightTrigger)) return triggerTravel_[1];
  return CodeHeld(code) ? 1.0f : 0.0f;
}

void Input::SetTriggerTravel(PadButton trigger, float travel) {
  if (trigger != kPadLeftTrigger && trigger != kPadRightTrigger) return;
  float& kept = triggerTravel_[trigger == kPadLeftTrigger ? 0 : 1];
  if (kept == travel) return;
  kept = travel;
  bindings_.ForEachActionWith(InputCode::Pad(trigger),
                              [this](std::size_t action) { PublishAction(action); });
}

void Input::SetStickMovement(Vec2 movement) {
  if (movement == stickMovement_) return;
  stickMovement_ = movement;
  PublishMovement();
}

void Input::RefreshBindings() {
  for (std::size_t action = 0; action < InputBindings::kActionCount; ++action)
    PublishAction(action);
}

// Only a change is fed, so that a button a script or the bot holds by name is left alone.
void Input::PublishAction(std::size_t action) {
  // Worked out afresh from every slot of both sides, so letting go of one of two bound keys leaves
  // the action held.
  bool held = false;
  float travel = 0.0f;
  for (BindingSide side : {BindingSide::kKeyboardMouse, BindingSide::kPad}) {
    for (InputCode code : bindings_.SlotsOf(action, side)) {
      held = held || CodeHeld(code);
      travel = std::max(travel, CodeTravel(code));
    }
  }
  const std::string_view name = InputBindings::Actions()[action].input;
  // Fed before the early return below, as a trigger's travel can change while the button stays
  // held or released.
  if (travel != actionTravel_[action]) SetAxis(name, travel);
  actionTravel_[action] = travel;
  if (held == actionHeld_[action]) return;
  actionHeld_[action] = held;
  SetButton(name, held);
  // Relies on the four movement actions being the first in the table.
  if (action <= kMoveRight) PublishMovement();
}

// Opposite keys cancel to 0. Right and forward with the stick at (0.5, 0) add up to (1.5, 1),
// clamped to (1, 1). Each axis is clamped on its own, so a diagonal is longer than 1.
void Input::PublishMovement() {
  const auto axis = [this](std::size_t positive, std::size_t negative) {
    return static_cast<float>(actionHeld_[positive]) - static_cast<float>(actionHeld_[negative]);
  };
  const Vec2 move(axis(kMoveRight, kMoveLeft), axis(kMoveForward, kMoveBack));
  const Vec2 total = glm::clamp(move + stickMovement_, Vec2(-1.0f), Vec2(1.0f));
  SetAxis(kHorizontal, total.x);
  SetAxis(kVertical, total.y);
}

void Input::CaptureNextCode(BindingSide side) {
  capture_ = Capture{};
  capture_.active = true;
  capture_.side = side;
}

// While capturing, presses are the capture's: a code of the wanted side ends it with that code,
// the back key ends it with none, Delete with a clearing, and any other press is swallowed.
bool Input::CapturePress(InputCode code) {
  // Until the result is taken, later presses are swallowed too, so the first one stands.
  if (capture_.done) return true;
  // Back keys and Delete are tested before the side, so that Escape can end a capture that waits
  // for a controller button.
  if (IsBackCode(code)) {
    capture_.done = true;
    capture_.code = InputCode{};
  } else if (code == InputCode::Key(keys::kDelete)) {
    capture_.done = true;
    capture_.cleared = true;
    capture_.code = InputCode{};
  } else if (InputBindings::SideOf(code) == capture_.side) {
    capture_.done = true;
    capture_.code = code;
  }
  return true;
}

// Taking the result is also what ends the capture, so presses reach the game again only after this
// call or CancelCapture.
std::optional<Input::CapturedCode> Input::TakeCapturedCode() {
  if (!capture_.active || !capture_.done) return std::nullopt;
  const CapturedCode captured{capture_.code, capture_.cleared};
  capture_ = Capture{};
  return captured;
}

void Input::Latch() {
  device_ = fedDevice_;
  for (Entry& entry : entries_) {
    bool next = entry.held;
    // A tap between frames, from released, shows held and down in the first frame; this branch
    // shows up in the second. It comes before the fed state, so that a new press fed meanwhile
    // waits one more frame and still gets its own down.
    if (entry.owesReturn) {
      // Last frame showed a change that had already been undone: undo it now. Changes fed since
      // stay pending for the frames after.
      next = !entry.held;
      entry.owesReturn = false;
    } else if (entry.fedHeld != entry.held) {
      next = entry.fedHeld;
      entry.changedSinceLatch = false;
    } else if (entry.changedSinceLatch) {
      // Pressed and released (or the reverse) between two frames: show the change for one frame.
      next = !entry.held;
      entry.owesReturn = true;
      entry.changedSinceLatch = false;
    }
    // Both edges compare with the previous frame, so held is overwritten only after them.
    entry.down = next && !entry.held;
    entry.up = !next && entry.held;
    entry.held = next;
    // Axes keep just the last value fed; a movement that returns to 0 between two frames is not
    // seen.
    entry.axis = entry.fedAxis;
  }
}

bool Input::GetButton(std::string_view name) const {
  return Read(name)->held;
}
bool Input::GetButtonDown(std::string_view name) const {
  return Read(name)->down;
}
bool Input::GetButtonUp(std::string_view name) const {
  return Read(name)->up;
}
float Input::GetAxis(std::string_view name) const {
  return Read(name)->axis;
}

// The views point into the entries' own strings, so use them before a new name is fed or read.
std::vector<std::string_view> Input::namesRead() const {
  std::vector<std::string_view> names;
  for (const Entry& entry : entries_) {
    if (entry.read) names.push_back(entry.name);
  }
  return names;
}

}  // namespace fo
