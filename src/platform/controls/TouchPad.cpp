#include "platform/controls/TouchPad.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/input/Input.h"

namespace fo {

void TouchPad::Describe(Fields& fields) {
  fields("horizontalAxis", horizontalAxis);
  fields("verticalAxis", verticalAxis);
  fields("axisPerPoint", axisPerPoint);
  fields("held", held);
}

void TouchPad::OnPointerDown() {
  held = true;
  travel_ = Vec2(0.0f);
}

void TouchPad::OnPointerUp() {
  held = false;
  travel_ = Vec2(0.0f);
  FeedAxes(Vec2(0.0f));
}

void TouchPad::OnPointerDrag(Vec2 points) {
  if (held) travel_ += points;
}

void TouchPad::OnUpdate() {
  // Window y runs down; looking up is positive.
  FeedAxes(Vec2(travel_.x, -travel_.y) * axisPerPoint);
  travel_ = Vec2(0.0f);
}

// A hidden pad lets go as a released one does.
void TouchPad::OnDisable() {
  OnPointerUp();
}

void TouchPad::FeedAxes(Vec2 value) const {
  Input* input = services().input;
  if (input == nullptr) return;
  input->SetAxis(horizontalAxis, value.x);
  input->SetAxis(verticalAxis, value.y);
}

}  // namespace fo
