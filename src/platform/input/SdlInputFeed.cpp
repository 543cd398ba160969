/*
 * Translates SDL events into held codes, axes and pointer calls. Handle sorts each event to a
 * helper: keys and most mouse buttons go straight to input_, while the left button and fingers may
 * go to the interface through pointers_. Controllers each keep their own state in a slot, and the
 * slots are merged before anything is published. Mouse motion and the wheel add up over many
 * events until FinishEvents publishes the sums and clears them, so it has to run once after each
 * batch of events.
 */
#include "platform/input/SdlInputFeed.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace fo {
namespace {

// SDL's controller buttons are PadButton's numbers up to the d-pad's; the triggers count as the
// two buttons after SDL's own (SdlInputFeed::kControllerButtons).
constexpr int kLeftTrigger = SDL_CONTROLLER_BUTTON_MAX;
constexpr int kRightTrigger = SDL_CONTROLLER_BUTTON_MAX + 1;
// PadCode casts SDL's number straight to PadButton, so the build must stop if these numbers ever
// part.
static_assert(static_cast<int>(SDL_CONTROLLER_BUTTON_A) == kPadA &&
              static_cast<int>(SDL_CONTROLLER_BUTTON_BACK) == kPadView &&
              static_cast<int>(SDL_CONTROLLER_BUTTON_START) == kPadStart &&
              static_cast<int>(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) == kPadRight);

// The binding table's code of a controller button (the paddles and the like have none).
InputCode PadCode(int button) {
  if (button >= 0 && button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
    return InputCode::Pad(static_cast<PadButton>(button));
  }
  if (button == kLeftTrigger) return InputCode::Pad(kPadLeftTrigger);
  if (button == kRightTrigger) return InputCode::Pad(kPadRightTrigger);
  return {};
}

constexpr float kMouseAxisPerPixel = 0.1f;
constexpr float kWheelPerNotch = 0.1f;
constexpr float kTriggerDeadZone = 0.05f;

// A stick's position past its dead zone, rescaled so that the rim still reads 1.
Vec2 StickPosition(float x, float y) {
  const Vec2 raw(x, y);
  const float reach = glm::length(raw);
  // This return also keeps a centred stick, with a reach of 0, away from the division below.
  if (reach <= SdlInputFeed::kStickDeadZone) return Vec2(0.0f);
  const float scaled = std::min(
      (reach - SdlInputFeed::kStickDeadZone) / (1.0f - SdlInputFeed::kStickDeadZone), 1.0f);
  // Only the length changes, so the direction of the push is kept. The cap at 1 above matters for
  // diagonals, where the raw length can go past 1.
  return raw * (scaled / reach);
}

float TriggerPosition(float raw) {
  // The travel left after the dead zone is stretched to the full range: 0.05 gives 0, 0.525 gives
  // 0.5 and 1 gives 1.
  return raw <= kTriggerDeadZone ? 0.0f : (raw - kTriggerDeadZone) / (1.0f - kTriggerDeadZone);
}

float AxisValue(Sint16 value) {
  // Sint16 reaches -32768, which divided by 32767 falls just below -1, hence the clamp.
  return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

void SdlInputFeed::setWindowSize(Vec2 points, Vec2 pixels) {
  // Without a view of its own, the interface takes the whole window.
  setWindowSize(points, pixels, Rect{Vec2(0.0f), pixels});
}

void SdlInputFeed::setWindowSize(Vec2 points, Vec2 pixels, const Rect& view) {
  // Sizes are held to at least 1, since points_ is a divisor here and in ToPixels.
  points_ = glm::max(points, Vec2(1.0f));
  pixels_ = glm::max(pixels, Vec2(1.0f));
  view_ = Rect{view.min, view.min + glm::max(view.size(), Vec2(1.0f))};
  pointers_.setPixelsPerPoint(pixels_ / points_);
}

void SdlInputFeed::setPointerCaptured(bool captured, std::optional<std::uint32_t> sinceMs) {
  // Setting the same state again changes nothing, so a repeated call does not restart the grace
  // period with a later time.
  if (captured == captured_) return;
  captured_ = captured;
  capturedSince_ = captured ? sinceMs : std::nullopt;
  // Movement gathered before the switch belongs to the other mode and would otherwise show up as a
  // jump.
  mouseMotion_ = Vec2(0.0f);
}

Vec2 SdlInputFeed::ToPixels(float x, float y) const {
  // Scales points to pixels, then counts from the view's corner. In a window of 800x600 points and
  // 1600x1200 pixels with the view starting at (0, 100), the point (400, 300) becomes (800, 500).
  return Vec2(x, y) * (pixels_ / points_) - view_.min;
}

bool SdlInputFeed::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat events are dropped but still reported as handled; the key is already held.
      if (event.key.repeat == 0) Key(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
      return true;
    case SDL_MOUSEMOTION:
      // SDL can send made-up mouse events for touches. Finger handles the touch itself, so taking
      // these as well would count it twice.
      if (event.motion.which != SDL_TOUCH_MOUSEID) MouseMotion(event.motion);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID) {
        MouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
      }
      return true;
    case SDL_MOUSEWHEEL: {
      input_.NoteDevice(InputDevice::kKeyboardMouse);
      const float notches = event.wheel.preciseY;
      // SDL reports the wheel reversed when the system's scrolling is flipped, so the sign is
      // turned back. Notches add up because several wheel events can arrive before FinishEvents.
      wheel_ +=
          (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches) * kWheelPerNotch;
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      Finger(event.tfinger);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      RemoveController(event.cdevice.which);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      ControllerAxis(event.caxis);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      ControllerButton(event.cbutton.button, event.cbutton.which,
                       event.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    default:
      return false;
  }
}

void SdlInputFeed::Key(SDL_Scancode code, bool down) {
  input_.NoteDevice(InputDevice::kKeyboardMouse);
  // SDL's scancodes are the usage numbers InputCode::Key takes, so no table is needed.
  input_.SetCodeHeld(InputCode::Key(code), down);
}

// Works everything out afresh from all slots, so a controller that is gone or at rest simply adds
// nothing. Sticks are summed, while for triggers the one pulled furthest counts.
void SdlInputFeed::PublishAxes() {
  Vec2 move(0.0f);
  Vec2 look(0.0f);
  float left_trigger = 0.0f;
  float right_trigger = 0.0f;
  for (const Controller& controller : controllers_) {
    // A negative id marks a free slot.
    if (controller.id < 0) continue;
    const auto& axes = controller.axes;
    // SDL's stick axes run down positive; forward and looking up are positive here.
    move += StickPosition(axes[SDL_CONTROLLER_AXIS_LEFTX], -axes[SDL_CONTROLLER_AXIS_LEFTY]);
    look += StickPosition(axes[SDL_CONTROLLER_AXIS_RIGHTX], -axes[SDL_CONTROLLER_AXIS_RIGHTY]);
    left_trigger = std::max(left_trigger, TriggerPosition(axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]));
    right_trigger =
        std::max(right_trigger, TriggerPosition(axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]));
  }
  // Two sticks pushed fully right add up to 2, which is cut back to 1. Each component is clamped
  // on its own.
  input_.SetStickMovement(glm::clamp(move, Vec2(-1.0f), Vec2(1.0f)));
  input_.SetTriggerTravel(kPadLeftTrigger, left_trigger);
  input_.SetTriggerTravel(kPadRightTrigger, right_trigger);
  look = glm::clamp(look, Vec2(-1.0f), Vec2(1.0f));
  input_.SetAxis("Gamepad Look X", look.x);
  input_.SetAxis("Gamepad Look Y", look.y);
}

void SdlInputFeed::MouseMotion(const SDL_MouseMotionEvent& event) {
  // An event without movement says nothing about which device the player is using.
  if (event.xrel != 0 || event.yrel != 0) input_.NoteDevice(InputDevice::kKeyboardMouse);
  mouseMotion_ += Vec2(static_cast<float>(event.xrel), static_cast<float>(event.yrel));
  if (captured_) return;  // the hidden pointer stays where it was, over nothing
  pointers_.Move(0, ToPixels(static_cast<float>(event.x), static_cast<float>(event.y)),
                 view_.size());
}

void SdlInputFeed::MouseButton(const SDL_MouseButtonEvent& event, bool down) {
  input_.NoteDevice(InputDevice::kKeyboardMouse);
  const InputCode code = InputCode::Mouse(event.button);
  // A press for a rebinding is the capture's, wherever the pointer is.
  if (event.button != SDL_BUTTON_LEFT || (down && input_.capturing())) {
    // Takes no hit test: other buttons never work the interface, and a left press during a
    // rebinding must not click what lies under it.
    input_.SetCodeHeld(code, down);
    return;
  }
  const Vec2 point = ToPixels(static_cast<float>(event.x), static_cast<float>(event.y));
  // Stays false for a lift, so the last line lets the code go whichever way the press went.
  bool fires = false;
  if (down) {
    // Remembers that this press was offered to the interface, so that its lift still reaches
    // pointers_ if the pointer is captured in between.
    mouseOnInterface_ = !captured_;
    // Signed: a press queued before the capture began is within the grace too.
    const bool just_captured =
        captured_ && capturedSince_ &&
        static_cast<std::int64_t>(event.timestamp) - static_cast<std::int64_t>(*capturedSince_) <
            kCaptureGraceMs;
    // Down is called only while the pointer is free, and its true result means a control took the
    // press. A press within the grace neither fires nor reaches the interface.
    fires = !just_captured && (captured_ || !pointers_.Down(0, point, view_.size()));
  } else if (mouseOnInterface_) {
    pointers_.Up(0, point, view_.size());
    mouseOnInterface_ = false;
  }
  input_.SetCodeHeld(code, fires);
}

void SdlInputFeed::Finger(const SDL_TouchFingerEvent& event) {
  // Pointer 0 is the mouse's.
  int pointer = -1;
  // Looks for the slot this finger already has; SDL's finger ids can be large numbers, so they are
  // matched and not used as an index.
  for (int i = 1; i < PointerRouter::kMaxPointers; ++i) {
    if (fingerUsed_[i] && fingers_[i] == event.fingerId) pointer = i;
  }
  // Only a press may claim a slot.
  if (pointer < 0 && event.type == SDL_FINGERDOWN) {
    for (int i = 1; i < PointerRouter::kMaxPointers && pointer < 0; ++i) {
      if (!fingerUsed_[i]) pointer = i;
    }
    if (pointer < 0) return;  // more fingers than we follow
    fingerUsed_[pointer] = true;
    fingers_[pointer] = event.fingerId;
  }
  // Motion or a lift from a finger without a slot ends here, such as one that was down when
  // ReleaseAll cleared the slots.
  if (pointer < 0) return;
  input_.NoteDevice(InputDevice::kTouch);
  // Finger positions are fractions of the window.
  const Vec2 point = Vec2(event.x, event.y) * pixels_ - view_.min;
  if (event.type == SDL_FINGERDOWN) {
    pointers_.Down(pointer, point, view_.size());
  } else if (event.type == SDL_FINGERMOTION) {
    pointers_.Move(pointer, point, view_.size());
  } else {
    pointers_.Up(pointer, point, view_.size());
    // Frees the slot for the next finger. It must come after Up, which still needs the pointer
    // number.
    fingerUsed_[pointer] = false;
  }
}

// Controllers are known by SDL's instance id. Events from one the feed did not open take a slot
// all the same, so that nothing a controller reports is lost.
SdlInputFeed::Controller* SdlInputFeed::ControllerFor(SDL_JoystickID id) {
  Controller* free = nullptr;
  for (Controller& controller : controllers_) {
    if (controller.id == id) return &controller;
    // The first free slot is only noted while the search goes on. Taking it at once would give a
    // controller a second slot if its own lies further along.
    if (controller.id < 0 && free == nullptr) free = &controller;
  }
  if (free != nullptr) free->id = id;
  return free;  // null: more controllers than we follow
}

void SdlInputFeed::OpenController(int deviceIndex) {
  // SDL opens by device index, but later events carry the instance id, so the slot is looked up by
  // the id read from the opened handle.
  SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
  if (handle == nullptr) return;
  Controller* controller =
      ControllerFor(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle)));
  // SDL counts opens: one of ours is enough.
  if (controller == nullptr || controller->handle != nullptr) {
    SDL_GameControllerClose(handle);
    return;
  }
  // The slot may have been taken earlier by an event, with no handle; this fills it in and keeps
  // the state already gathered.
  controller->handle = handle;
}

void SdlInputFeed::RemoveController(SDL_JoystickID id) {
  for (Controller& controller : controllers_) {
    if (controller.id != id) continue;
    if (controller.handle != nullptr) SDL_GameControllerClose(controller.handle);
    controller = Controller{};
  }
  // Runs after the slot is blanked, so buttons held on the removed controller are let go unless
  // another one holds them. Without this they would stay down, as no release event needs to come.
  for (int button = 0; button < kControllerButtons; ++button)
    RefreshPadButton(button);
  PublishAxes();
}

void SdlInputFeed::CloseControllers() {
  for (Controller& controller : controllers_) {
    if (controller.handle != nullptr) SDL_GameControllerClose(controller.handle);
    controller = Controller{};
  }
}

void SdlInputFeed::ControllerAxis(const SDL_ControllerAxisEvent& event) {
  // The axis number indexes the axes array, so it is checked first.
  if (event.axis >= SDL_CONTROLLER_AXIS_MAX) return;
  Controller* controller = ControllerFor(event.which);
  if (controller == nullptr) return;
  const float value = AxisValue(event.value);
  controller->axes[event.axis] = value;
  const auto trigger = [&](int button) {
    bool& pressed = controller->buttons[static_cast<std::size_t>(button)];
    // A pressed trigger is tested against the release threshold and a free one against the press
    // threshold. A value between the two leaves the state as it was, so a finger resting near the
    // edge does not press again and again.
    const bool now = pressed ? value >= kTriggerRelease : value >= kTriggerPress;
    // Only a change is passed on, which makes the trigger act like a button with one press and one
    // release.
    if (now != pressed) ControllerButton(button, event.which, now);
  };
  if (event.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) trigger(kLeftTrigger);
  if (event.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) trigger(kRightTrigger);
  const bool trigger_axis = event.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                            event.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  // A stick resting in its dead zone (or a trigger barely touched) is not the player's hand.
  if (std::fabs(value) > (trigger_axis ? kTriggerPress : kStickDeadZone)) {
    input_.NoteDevice(InputDevice::kGamepad);
  }
  // Comes after the new value is stored, because PublishAxes reads it from the slots.
  PublishAxes();
}

void SdlInputFeed::ControllerButton(int button, SDL_JoystickID id, bool down) {
  // The trigger numbers pass too, as they count as buttons here; anything else would index past
  // the array.
  if (button < 0 || button >= kControllerButtons) return;
  Controller* controller = ControllerFor(id);
  if (controller == nullptr) return;
  controller->buttons[static_cast<std::size_t>(button)] = down;
  // A release does not count as use, so letting go after switching to the mouse does not switch
  // the device back.
  if (down) input_.NoteDevice(InputDevice::kGamepad);
  RefreshPadButton(button);
}

// A controller button is held while any controller holds it.
void SdlInputFeed::RefreshPadButton(int button) {
  bool held = false;
  for (const Controller& controller : controllers_) {
    // With A held on two controllers, letting go of one leaves the other's true and the code stays
    // held.
    held = held || (controller.id >= 0 && controller.buttons[static_cast<std::size_t>(button)]);
  }
  input_.SetCodeHeld(PadCode(button), held);
}

void SdlInputFeed::FinishEvents() {
  input_.SetAxis("Mouse X", mouseMotion_.x * kMouseAxisPerPixel);
  // SDL's y grows downward, so the sign is turned to make upward motion positive: 20 pixels up
  // reads as 2.
  input_.SetAxis("Mouse Y", -mouseMotion_.y * kMouseAxisPerPixel);
  input_.SetAxis("Mouse Scroll Wheel", wheel_);
  // Without the reset the same motion would be published again after the next batch. With it, a
  // batch with no motion publishes 0.
  mouseMotion_ = Vec2(0.0f);
  wheel_ = 0.0f;
}

void SdlInputFeed::ReleaseAll() {
  pointers_.CancelAll();
  input_.ReleaseAll();
  for (Controller& controller : controllers_) {
    // Only the state is cleared; id and handle stay, so the controllers remain open and keep their
    // slots.
    controller.buttons.fill(false);
    controller.axes.fill(0.0f);
  }
  // The lift of a press cancelled here then skips pointers_.Up, since CancelAll has already
  // released the pointer.
  mouseOnInterface_ = false;
  fingerUsed_.fill(false);
  mouseMotion_ = Vec2(0.0f);
  wheel_ = 0.0f;
}

}  // namespace fo
