/*
 * Translates SDL events into named buttons and axes on Input and into pointer calls on
 * PointerRouter. Handle passes an event to a helper, which updates the stored state (direction
 * flags, held_, controller slots, finger slots) and republishes what depends on it. RefreshButton
 * works a named button out from every source bound to it, so one source letting go does not clear
 * what another still holds; PublishAxes rebuilds the stick, key and trigger axes in the same way.
 * Mouse motion and wheel are summed instead, and FinishEvents hands over the sums and zeroes them,
 * so it runs after a poll's events and before the latch.
 */
#include "platform/input/SdlInputFeed.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace fo {
namespace {

enum class Device : std::uint8_t { kKey, kMouse, kController };

// One physical control tied to one button name. Several rows may share a name, and RefreshButton
// then combines them.
struct ButtonBinding {
  Device device;
  int code;  // a scancode, a mouse button or a controller button
  std::string_view button;
};

constexpr ButtonBinding ForKey(SDL_Scancode code, std::string_view button) {
  return {Device::kKey, code, button};
}
constexpr ButtonBinding ForMouse(int code, std::string_view button) {
  return {Device::kMouse, code, button};
}
constexpr ButtonBinding ForPad(int code, std::string_view button) {
  return {Device::kController, code, button};
}

// The triggers count as the two buttons after SDL's own (SdlInputFeed::kControllerButtons).
constexpr int kLeftTrigger = SDL_CONTROLLER_BUTTON_MAX;
constexpr int kRightTrigger = SDL_CONTROLLER_BUTTON_MAX + 1;

// A row's position is also its index in held_, so the table may not outgrow kMaxBindings. A key or
// mouse button belongs in one row only, since BindingOf stops at the first match; a controller
// button may have several, as ControllerButton goes through them all.
constexpr ButtonBinding kButtonBindings[] = {
    ForKey(SDL_SCANCODE_SPACE, "Jump"),
    ForKey(SDL_SCANCODE_LSHIFT, "Sprint"),
    ForKey(SDL_SCANCODE_C, "Crouch"),
    ForKey(SDL_SCANCODE_LCTRL, "Crouch"),
    ForKey(SDL_SCANCODE_R, "Reload"),
    ForKey(SDL_SCANCODE_G, "ThrowGrenade"),
    ForKey(SDL_SCANCODE_V, "Melee"),
    ForKey(SDL_SCANCODE_E, "Use"),
    ForKey(SDL_SCANCODE_Q, "Switch Weapon"),
    ForKey(SDL_SCANCODE_T, "Camera Toggle"),
    ForKey(SDL_SCANCODE_Z, "Lean Left"),
    ForKey(SDL_SCANCODE_X, "Lean Right"),
    ForKey(SDL_SCANCODE_F, "Prone"),
    ForKey(SDL_SCANCODE_1, "Weapon1"),
    ForKey(SDL_SCANCODE_2, "Weapon2"),
    ForKey(SDL_SCANCODE_3, "Weapon3"),
    ForKey(SDL_SCANCODE_4, "Weapon4"),
    ForKey(SDL_SCANCODE_5, "Weapon5"),
    ForKey(SDL_SCANCODE_6, "Weapon6"),
    ForKey(SDL_SCANCODE_ESCAPE, Input::kBack),
    ForKey(SDL_SCANCODE_AC_BACK, Input::kBack),
    ForMouse(SDL_BUTTON_LEFT, "Fire1"),
    ForMouse(SDL_BUTTON_RIGHT, "Aim"),
    ForPad(kRightTrigger, "Fire1"),
    ForPad(kLeftTrigger, "Aim"),
    ForPad(SDL_CONTROLLER_BUTTON_A, "Jump"),
    ForPad(SDL_CONTROLLER_BUTTON_B, "Crouch"),
    ForPad(SDL_CONTROLLER_BUTTON_X, "Reload"),
    ForPad(SDL_CONTROLLER_BUTTON_Y, "Switch Weapon"),
    ForPad(SDL_CONTROLLER_BUTTON_LEFTSTICK, "Sprint"),
    ForPad(SDL_CONTROLLER_BUTTON_RIGHTSTICK, "Melee"),
    ForPad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "ThrowGrenade"),
    ForPad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Use"),
    ForPad(SDL_CONTROLLER_BUTTON_DPAD_UP, "Camera Toggle"),
    ForPad(SDL_CONTROLLER_BUTTON_BACK, "Camera Toggle"),
    ForPad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Lean Left"),
    ForPad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Lean Right"),
    ForPad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Prone"),
    ForPad(SDL_CONTROLLER_BUTTON_START, Input::kBack),
};

constexpr float kMouseAxisPerPixel = 0.1f;
constexpr float kWheelPerNotch = 0.1f;
// Applies to the analogue axis only. Whether a trigger counts as a pressed button is decided on
// its raw value, with kTriggerPress and kTriggerRelease.
constexpr float kTriggerDeadZone = 0.05f;

// Returns -1 for a code without a row, which SetHeld accepts and ignores.
int BindingOf(Device device, int code) {
  for (std::size_t i = 0; i < std::size(kButtonBindings); ++i) {
    if (kButtonBindings[i].device == device && kButtonBindings[i].code == code) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// A stick's position past its dead zone, rescaled so that the rim still reads 1.
Vec2 StickPosition(float x, float y) {
  const Vec2 raw(x, y);
  const float reach = glm::length(raw);
  if (reach <= SdlInputFeed::kStickDeadZone) return Vec2(0.0f);
  // Only the length is rescaled and the direction stays. A stick at (0.6, 0) has reach 0.6, which
  // becomes (0.6 - 0.2) / 0.8 = 0.5, so the result is (0.5, 0). The limit of 1 matters for
  // diagonals, where the raw length can exceed 1.
  const float scaled = std::min(
      (reach - SdlInputFeed::kStickDeadZone) / (1.0f - SdlInputFeed::kStickDeadZone), 1.0f);
  return raw * (scaled / reach);
}

// Starts from 0 at the edge of the dead zone instead of jumping: 0.525 gives 0.475 / 0.95 = 0.5,
// and 1 stays 1.
float TriggerPosition(float raw) {
  return raw <= kTriggerDeadZone ? 0.0f : (raw - kTriggerDeadZone) / (1.0f - kTriggerDeadZone);
}

float AxisValue(Sint16 value) {
  // Sint16 reaches -32768, which divides to slightly less than -1, hence the clamp.
  return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

void SdlInputFeed::setWindowSize(Vec2 points, Vec2 pixels) {
  setWindowSize(points, pixels, Rect{Vec2(0.0f), pixels});
}

void SdlInputFeed::setWindowSize(Vec2 points, Vec2 pixels, const Rect& view) {
  // Sizes are kept to at least 1, so that ToPixels does not divide by zero for a window that
  // reports no size.
  points_ = glm::max(points, Vec2(1.0f));
  pixels_ = glm::max(pixels, Vec2(1.0f));
  view_ = Rect{view.min, view.min + glm::max(view.size(), Vec2(1.0f))};
}

void SdlInputFeed::setPointerCaptured(bool captured) {
  // Setting the state it already has must not drop motion, so a caller may repeat it at any time.
  if (captured == captured_) return;
  captured_ = captured;
  mouseMotion_ = Vec2(0.0f);
}

Vec2 SdlInputFeed::ToPixels(float x, float y) const {
  // Scales window points to pixels, then makes them relative to the view. With 800 points across
  // 1600 pixels and a view starting at pixel 100, x = 400 becomes 800 - 100 = 700. A point in the
  // border beside the view comes out negative or beyond the view's size.
  return Vec2(x, y) * (pixels_ / points_) - view_.min;
}

// An input event returns true even when it is deliberately skipped, such as a key repeat or a
// mouse event made up from a touch.
bool SdlInputFeed::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat == 0) Key(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) MouseMotion(event.motion);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID) {
        MouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
      }
      return true;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports its values negated, so the sign is turned back. Precise values can
      // be fractions of a notch, and they add up until FinishEvents.
      const float notches = event.wheel.preciseY;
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
      // For an added controller SDL gives a device index in `which`, while the removed event below
      // carries the instance id. The two are not interchangeable.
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
  switch (code) {
    case SDL_SCANCODE_A:
    case SDL_SCANCODE_LEFT:
      left_ = down;
      break;
    case SDL_SCANCODE_D:
    case SDL_SCANCODE_RIGHT:
      right_ = down;
      break;
    case SDL_SCANCODE_W:
    case SDL_SCANCODE_UP:
      up_ = down;
      break;
    case SDL_SCANCODE_S:
    case SDL_SCANCODE_DOWN:
      down_ = down;
      break;
    default:
      break;
  }
  // The direction keys above have no row in the table, so for them this does nothing and only the
  // axes change.
  SetHeld(BindingOf(Device::kKey, code), down);
  PublishAxes();
}

void SdlInputFeed::SetHeld(int binding, bool held) {
  static_assert(std::size(kButtonBindings) <= kMaxBindings);
  if (binding < 0) return;
  // The state is stored first because RefreshButton reads it back from held_.
  held_[static_cast<std::size_t>(binding)] = held;
  RefreshButton(kButtonBindings[binding].button);
}

// Held while any key, mouse button or controller bound to the name holds it.
void SdlInputFeed::RefreshButton(std::string_view name) {
  // Starts from not held and stops at the first row that holds the name. With C and Left Ctrl both
  // down, lifting C leaves "Crouch" held through the other row.
  bool held = false;
  for (std::size_t i = 0; i < std::size(kButtonBindings) && !held; ++i) {
    const ButtonBinding& binding = kButtonBindings[i];
    if (binding.button != name) continue;
    if (binding.device != Device::kController) {
      held = held_[i];
      continue;
    }
    for (const Controller& controller : controllers_) {
      // A free slot has a negative id and is passed over.
      if (controller.id >= 0 && controller.buttons[static_cast<std::size_t>(binding.code)]) {
        held = true;
      }
    }
  }
  input_.SetButton(name, held);
}

// A name with two controller rows is refreshed twice, which is harmless: SetButton ignores a value
// equal to the one already fed.
void SdlInputFeed::RefreshControllerButtons() {
  for (const ButtonBinding& binding : kButtonBindings) {
    if (binding.device == Device::kController) RefreshButton(binding.button);
  }
}

void SdlInputFeed::PublishAxes() {
  // Opposite keys cancel to 0.
  Vec2 move(static_cast<float>(right_) - static_cast<float>(left_),
            static_cast<float>(up_) - static_cast<float>(down_));
  Vec2 look(0.0f);
  const auto mouse = [this](int button) {
    // The index is used without a check, so the left and right mouse buttons must keep their rows
    // in the table.
    return held_[static_cast<std::size_t>(BindingOf(Device::kMouse, button))] ? 1.0f : 0.0f;
  };
  float fire = mouse(SDL_BUTTON_LEFT);
  float aim = mouse(SDL_BUTTON_RIGHT);
  for (const Controller& controller : controllers_) {
    if (controller.id < 0) continue;
    const auto& axes = controller.axes;
    // SDL's stick axes run down positive; forward and looking up are positive here.
    move += StickPosition(axes[SDL_CONTROLLER_AXIS_LEFTX], -axes[SDL_CONTROLLER_AXIS_LEFTY]);
    look += StickPosition(axes[SDL_CONTROLLER_AXIS_RIGHTX], -axes[SDL_CONTROLLER_AXIS_RIGHTY]);
    fire = std::max(fire, TriggerPosition(axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]));
    aim = std::max(aim, TriggerPosition(axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]));
  }
  // Keys and several sticks add up, so D together with a stick at 0.5 makes 1.5 and is cut to 1.
  // Each component is limited on its own: W and D together give (1, 1), not a vector of length 1.
  move = glm::clamp(move, Vec2(-1.0f), Vec2(1.0f));
  look = glm::clamp(look, Vec2(-1.0f), Vec2(1.0f));
  input_.SetAxis("Horizontal", move.x);
  input_.SetAxis("Vertical", move.y);
  input_.SetAxis("Gamepad Look X", look.x);
  input_.SetAxis("Gamepad Look Y", look.y);
  // The fire and aim buttons are read as axes too (0 or 1 from the mouse, the trigger's travel).
  input_.SetAxis("Fire1", fire);
  input_.SetAxis("Aim", aim);
}

void SdlInputFeed::MouseMotion(const SDL_MouseMotionEvent& event) {
  // Relative motion is summed whether or not the pointer is captured.
  mouseMotion_ += Vec2(static_cast<float>(event.xrel), static_cast<float>(event.yrel));
  if (captured_) return;  // the hidden pointer stays where it was, over nothing
  pointers_.Move(0, ToPixels(static_cast<float>(event.x), static_cast<float>(event.y)),
                 view_.size());
}

void SdlInputFeed::MouseButton(const SDL_MouseButtonEvent& event, bool down) {
  if (event.button != SDL_BUTTON_LEFT) {
    SetHeld(BindingOf(Device::kMouse, event.button), down);
    PublishAxes();
    return;
  }
  const Vec2 point = ToPixels(static_cast<float>(event.x), static_cast<float>(event.y));
  bool fires = false;
  if (down) {
    // Set for any press made while the pointer is free, even over nothing, because the router
    // follows that press too and needs its lift. The lift goes by this flag and not by captured_,
    // so a press still ends in the router when capture begins in between.
    mouseOnInterface_ = !captured_;
    // A captured press never reaches the router. Otherwise it fires only if Down found no control
    // under it.
    fires = captured_ || !pointers_.Down(0, point, view_.size());
  } else if (mouseOnInterface_) {
    pointers_.Up(0, point, view_.size());
    mouseOnInterface_ = false;
  }
  // On a lift `fires` is still false, so this lets go of the mouse's "Fire1" whichever way the
  // press went.
  SetHeld(BindingOf(Device::kMouse, SDL_BUTTON_LEFT), fires);
  PublishAxes();
}

// A finger takes the lowest free pointer number when it touches and keeps it until it lifts.
// Motion or a lift from a finger without a number, for instance after ReleaseAll, is dropped.
void SdlInputFeed::Finger(const SDL_TouchFingerEvent& event) {
  // Pointer 0 is the mouse's.
  int pointer = -1;
  for (int i = 1; i < PointerRouter::kMaxPointers; ++i) {
    if (fingerUsed_[i] && fingers_[i] == event.fingerId) pointer = i;
  }
  if (pointer < 0 && event.type == SDL_FINGERDOWN) {
    for (int i = 1; i < PointerRouter::kMaxPointers && pointer < 0; ++i) {
      // Numbers 1 to 9 are available, so a tenth finger at once is not followed.
      if (!fingerUsed_[i]) pointer = i;
    }
    if (pointer < 0) return;  // more fingers than we follow
    fingerUsed_[pointer] = true;
    fingers_[pointer] = event.fingerId;
  }
  if (pointer < 0) return;
  // Finger positions are fractions of the window.
  const Vec2 point = Vec2(event.x, event.y) * pixels_ - view_.min;
  if (event.type == SDL_FINGERDOWN) {
    pointers_.Down(pointer, point, view_.size());
  } else if (event.type == SDL_FINGERMOTION) {
    pointers_.Move(pointer, point, view_.size());
  } else {
    pointers_.Up(pointer, point, view_.size());
    fingerUsed_[pointer] = false;
  }
}

// Controllers are known by SDL's instance id. Events from one the feed did not open take a slot
// all the same, so that nothing a controller reports is lost.
SdlInputFeed::Controller* SdlInputFeed::ControllerFor(SDL_JoystickID id) {
  // The first free slot is only remembered here and claimed after the loop. Claiming it at once
  // could give a second slot to a controller already stored further on.
  Controller* free = nullptr;
  for (Controller& controller : controllers_) {
    if (controller.id == id) return &controller;
    if (controller.id < 0 && free == nullptr) free = &controller;
  }
  if (free != nullptr) free->id = id;
  return free;  // null: more controllers than we follow
}

void SdlInputFeed::OpenController(int deviceIndex) {
  SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
  if (handle == nullptr) return;
  Controller* controller =
      ControllerFor(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle)));
  // SDL counts opens: one of ours is enough.
  if (controller == nullptr || controller->handle != nullptr) {
    SDL_GameControllerClose(handle);
    return;
  }
  // The slot may already exist from events that came before the open; its buttons and axes are
  // kept and it only gains the handle.
  controller->handle = handle;
}

void SdlInputFeed::RemoveController(SDL_JoystickID id) {
  for (Controller& controller : controllers_) {
    if (controller.id != id) continue;
    if (controller.handle != nullptr) SDL_GameControllerClose(controller.handle);
    // The slot is emptied before the refresh below, which reads the slots again: names this
    // controller held are let go unless another source holds them.
    controller = Controller{};
  }
  RefreshControllerButtons();
  PublishAxes();
}

void SdlInputFeed::CloseControllers() {
  for (Controller& controller : controllers_) {
    if (controller.handle != nullptr) SDL_GameControllerClose(controller.handle);
    // Emptying the slot makes a second call harmless, as when the owner calls this before the
    // destructor does.
    controller = Controller{};
  }
}

void SdlInputFeed::ControllerAxis(const SDL_ControllerAxisEvent& event) {
  // Guards the index into the slot's axes.
  if (event.axis >= SDL_CONTROLLER_AXIS_MAX) return;
  Controller* controller = ControllerFor(event.which);
  if (controller == nullptr) return;
  const float value = AxisValue(event.value);
  controller->axes[event.axis] = value;
  const auto trigger = [&](int button) {
    bool& pressed = controller->buttons[static_cast<std::size_t>(button)];
    // A trigger rising through 0.4 is not pressed yet, at 0.5 it is, and falling back to 0.4 keeps
    // it pressed until it is under 0.3. ControllerButton stores the new state, so it is called
    // only when that changes.
    const bool now = pressed ? value >= kTriggerRelease : value >= kTriggerPress;
    if (now != pressed) ControllerButton(button, event.which, now);
  };
  if (event.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) trigger(kLeftTrigger);
  if (event.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) trigger(kRightTrigger);
  PublishAxes();
}

void SdlInputFeed::ControllerButton(int button, SDL_JoystickID id, bool down) {
  // The range includes the two triggers, which ControllerAxis sends through here as buttons.
  if (button < 0 || button >= kControllerButtons) return;
  Controller* controller = ControllerFor(id);
  if (controller == nullptr) return;
  controller->buttons[static_cast<std::size_t>(button)] = down;
  for (const ButtonBinding& binding : kButtonBindings) {
    if (binding.device == Device::kController && binding.code == button) {
      RefreshButton(binding.button);
    }
  }
}

// The axes are set even when nothing moved, which brings them back to 0 in a still frame. A second
// call before the latch would overwrite the motion with 0. SDL counts y downwards, so moving 5
// pixels down gives "Mouse Y" -0.5.
void SdlInputFeed::FinishEvents() {
  input_.SetAxis("Mouse X", mouseMotion_.x * kMouseAxisPerPixel);
  input_.SetAxis("Mouse Y", -mouseMotion_.y * kMouseAxisPerPixel);
  input_.SetAxis("Mouse Scroll Wheel", wheel_);
  mouseMotion_ = Vec2(0.0f);
  wheel_ = 0.0f;
}

void SdlInputFeed::ReleaseAll() {
  // Comes first, so that anything a control feeds into the input while being released is cleared
  // by the next call.
  pointers_.CancelAll();
  input_.ReleaseAll();
  left_ = right_ = up_ = down_ = false;
  held_.fill(false);
  for (Controller& controller : controllers_) {
    // Only the readings are reset; id and handle stay, so the controller goes on working in the
    // same slot.
    controller.buttons.fill(false);
    controller.axes.fill(0.0f);
  }
  mouseOnInterface_ = false;
  fingerUsed_.fill(false);
  mouseMotion_ = Vec2(0.0f);
  wheel_ = 0.0f;
}

}  // namespace fo
