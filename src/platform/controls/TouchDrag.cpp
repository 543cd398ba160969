/*
 * Gathers pointer movement into drag_ between press and release, and writes axis values to the
 * Input service. Derived controls read the sum or empty it with TakeDrag, then pass their result
 * to FeedAxes.
 */
#include "platform/controls/TouchDrag.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/input/Input.h"

namespace fo {

void TouchDrag::OnPointerDown() {
  held = true;
  drag_ = Vec2(0.0f);
}

void TouchDrag::OnPointerUp() {
  held = false;
  drag_ = Vec2(0.0f);
  // TouchStick feeds nothing once held is false, so the zeros have to be written here.
  FeedAxes(Vec2(0.0f));
}

void TouchDrag::OnPointerDrag(Vec2 points) {
  if (held) drag_ += points;
}

void TouchDrag::OnDisable() {
  OnPointerUp();
}

void TouchDrag::DescribeAxes(Fields& fields) {
  fields("horizontalAxis", horizontalAxis);
  fields("verticalAxis", verticalAxis);
}

void TouchDrag::FeedAxes(Vec2 value) const {
  Input* input = services().input;
  if (input == nullptr) return;
  input->SetAxis(horizontalAxis, value.x);
  input->SetAxis(verticalAxis, value.y);
}

Vec2 TouchDrag::TakeDrag() {
  const Vec2 taken = drag_;
  drag_ = Vec2(0.0f);
  return taken;
}

}  // namespace fo
