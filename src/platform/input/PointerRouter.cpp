/*
 * Ties each pointer to what it landed on, from press to lift. Down does the hit test and fills the
 * pointer's slot, Move feeds the slider or drag control kept there, and Up or CancelAll empties
 * the slot. Only Up can click, after a second hit test.
 */
#include "platform/input/PointerRouter.h"

#include <algorithm>

namespace fo {

void PointerRouter::setPixelsPerPoint(Vec2 density) {
  // The floor keeps Move from dividing a drag by zero.
  pixelsPerPoint_ = glm::max(density, Vec2(0.01f));
}

bool PointerRouter::IsHeld(int pointer) const {
  return pointer >= 0 && pointer < kMaxPointers && pointers_[pointer].down;
}

bool PointerRouter::IsPressing(const Button& button) const {
  for (const Held& held : pointers_) {
    if (held.down && held.button.get() == &button) return true;
  }
  return false;
}

void PointerRouter::Release(Held& held) {
  // The control is read out before the slot is cleared, and the slot is cleared before the
  // callback, so a handler that asks IsHeld already sees the pointer as up.
  Component* control = held.control.get();
  held = Held{};
  if (auto* handler = dynamic_cast<PointerHandler*>(control)) handler->OnPointerUp();
}

bool PointerRouter::Down(int pointer, Vec2 point, Vec2 windowSize) {
  if (pointer < 0 || pointer >= kMaxPointers) return false;
  Held& held = pointers_[pointer];
  if (held.down) Release(held);  // a press we never saw end
  const Scene* scene = engine_.scene();
  if (scene == nullptr) return false;
  const PointerTarget target = FindPointerTarget(*scene, windowSize, point);
  // The pointer counts as held even when it hit nothing, and its slot then has no control to
  // follow.
  held.down = true;
  held.last = point;
  held.button = target.button;
  held.slider = target.slider;
  held.control = dynamic_cast<Component*>(target.pointer);
  if (target.slider != nullptr) SlideTo(*target.slider, point, windowSize);
  if (target.pointer != nullptr) target.pointer->OnPointerDown();
  return target.hitsControl();
}

void PointerRouter::Move(int pointer, Vec2 point, Vec2 windowSize) {
  if (!IsHeld(pointer)) return;
  Held& held = pointers_[pointer];
  if (Slider* slider = held.slider.get()) SlideTo(*slider, point, windowSize);
  if (auto* pad = dynamic_cast<PointerDragHandler*>(held.control.get())) {
    pad->OnPointerDrag((point - held.last) / pixelsPerPoint_);
  }
  held.last = point;
}

void PointerRouter::Up(int pointer, Vec2 point, Vec2 windowSize) {
  if (!IsHeld(pointer)) return;
  Held& held = pointers_[pointer];
  // Must be read before Release, which wipes the slot.
  Button* pressed = held.button.get();
  Release(held);
  if (pressed == nullptr || engine_.scene() == nullptr) return;
  const PointerTarget target = FindPointerTarget(*engine_.scene(), windowSize, point);
  if (target.button == pressed) pressed->Click();
}

void PointerRouter::CancelAll() {
  for (Held& held : pointers_) {
    if (held.down) Release(held);
  }
}

void PointerRouter::SlideTo(Slider& slider, Vec2 point, Vec2 windowSize) {
  const std::optional<Rect> rect = ScreenRectOf(slider.gameObject(), windowSize);
  if (!rect || rect->size().x <= 0.0f) return;
  const float fraction = std::clamp((point.x - rect->min.x) / rect->size().x, 0.0f, 1.0f);
  // With a rect from x 100 to 300 and a range of 0 to 10, a point at 150 gives the fraction 0.25
  // and the value 2.5.
  const float value = slider.minValue + (slider.maxValue - slider.minValue) * fraction;
  if (value != slider.value) slider.Slide(value);
}

}  // namespace fo
