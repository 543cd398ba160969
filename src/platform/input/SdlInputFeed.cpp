#include "platform/input/SdlInputFeed.h"

#include <string_view>

namespace fo {
namespace {

struct KeyBinding {
  SDL_Scancode code;
  std::string_view button;
};

constexpr KeyBinding kKeyBindings[] = {
    {SDL_SCANCODE_SPACE, "Jump"},        {SDL_SCANCODE_LSHIFT, "Sprint"},
    {SDL_SCANCODE_C, "Crouch"},          {SDL_SCANCODE_LCTRL, "Crouch"},
    {SDL_SCANCODE_R, "Reload"},          {SDL_SCANCODE_G, "ThrowGrenade"},
    {SDL_SCANCODE_V, "Melee"},           {SDL_SCANCODE_E, "Use"},
    {SDL_SCANCODE_Q, "Switch Weapon"},   {SDL_SCANCODE_T, "Camera Toggle"},
    {SDL_SCANCODE_1, "Weapon1"},         {SDL_SCANCODE_2, "Weapon2"},
    {SDL_SCANCODE_3, "Weapon3"},         {SDL_SCANCODE_4, "Weapon4"},
    {SDL_SCANCODE_5, "Weapon5"},         {SDL_SCANCODE_6, "Weapon6"},
    {SDL_SCANCODE_ESCAPE, Input::kBack}, {SDL_SCANCODE_AC_BACK, Input::kBack},
};

constexpr float kMouseAxisPerPixel = 0.1f;
constexpr float kWheelPerNotch = 0.1f;

// Mouse buttons are read both ways: as a button, and as an axis of 0 or 1.
void SetButtonAndAxis(Input& input, std::string_view name, bool down) {
  input.SetButton(name, down);
  input.SetAxis(name, down ? 1.0f : 0.0f);
}

}  // namespace

void SdlInputFeed::setWindowSize(Vec2 points, Vec2 pixels) {
  setWindowSize(points, pixels, Rect{Vec2(0.0f), pixels});
}

void SdlInputFeed::setWindowSize(Vec2 points, Vec2 pixels, const Rect& view) {
  points_ = glm::max(points, Vec2(1.0f));
  pixels_ = glm::max(pixels, Vec2(1.0f));
  view_ = Rect{view.min, view.min + glm::max(view.size(), Vec2(1.0f))};
}

Vec2 SdlInputFeed::ToPixels(float x, float y) const {
  return Vec2(x, y) * (pixels_ / points_) - view_.min;
}

bool SdlInputFeed::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat == 0) Key(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      mouseMotion_ +=
          Vec2(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
      pointers_.Move(
          0, ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
          view_.size());
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID) {
        MouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
      }
      return true;
    case SDL_MOUSEWHEEL: {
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
  for (const KeyBinding& binding : kKeyBindings) {
    if (binding.code == code) input_.SetButton(binding.button, down);
  }
  PublishMovementAxes();
}

void SdlInputFeed::PublishMovementAxes() {
  input_.SetAxis("Horizontal", static_cast<float>(right_) - static_cast<float>(left_));
  input_.SetAxis("Vertical", static_cast<float>(up_) - static_cast<float>(down_));
}

void SdlInputFeed::MouseButton(const SDL_MouseButtonEvent& event, bool down) {
  const Vec2 point = ToPixels(static_cast<float>(event.x), static_cast<float>(event.y));
  if (event.button == SDL_BUTTON_LEFT) {
    if (down) {
      fireFromMouse_ = !pointers_.Down(0, point, view_.size());
      if (fireFromMouse_) SetButtonAndAxis(input_, "Fire1", true);
    } else {
      pointers_.Up(0, point, view_.size());
      if (fireFromMouse_) SetButtonAndAxis(input_, "Fire1", false);
      fireFromMouse_ = false;
    }
  } else if (event.button == SDL_BUTTON_RIGHT) {
    SetButtonAndAxis(input_, "Aim", down);
  }
}

void SdlInputFeed::Finger(const SDL_TouchFingerEvent& event) {
  // Pointer 0 is the mouse's.
  int pointer = -1;
  for (int i = 1; i < PointerRouter::kMaxPointers; ++i) {
    if (fingerUsed_[i] && fingers_[i] == event.fingerId) pointer = i;
  }
  if (pointer < 0 && event.type == SDL_FINGERDOWN) {
    for (int i = 1; i < PointerRouter::kMaxPointers && pointer < 0; ++i) {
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

void SdlInputFeed::FinishEvents() {
  input_.SetAxis("Mouse X", mouseMotion_.x * kMouseAxisPerPixel);
  input_.SetAxis("Mouse Y", -mouseMotion_.y * kMouseAxisPerPixel);
  input_.SetAxis("Mouse Scroll Wheel", wheel_);
  mouseMotion_ = Vec2(0.0f);
  wheel_ = 0.0f;
}

void SdlInputFeed::ReleaseAll() {
  pointers_.CancelAll();
  input_.ReleaseAll();
  left_ = right_ = up_ = down_ = false;
  fireFromMouse_ = false;
  fingerUsed_.fill(false);
  mouseMotion_ = Vec2(0.0f);
  wheel_ = 0.0f;
}

}  // namespace fo
