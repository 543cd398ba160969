#include "platform/controls/TouchStick.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/input/Input.h"

namespace fo {

void TouchStick::Describe(Fields& fields) {
  fields("horizontalAxis", horizontalAxis);
  fields("verticalAxis", verticalAxis);
  fields("radiusPoints", radiusPoints);
  fields("held", held);
}

Vec2 TouchStick::Push(Vec2 offset, float radius) {
  if (radius <= 0.0f) return Vec2(0.0f);
  const Vec2 raw = Vec2(offset.x, -offset.y) / radius;  // window y runs down; forward is up
  const float reach = glm::length(raw);
  if (reach <= kDeadZone) return Vec2(0.0f);
  const float scaled = std::min((reach - kDeadZone) / (1.0f - kDeadZone), 1.0f);
  return raw * (scaled / reach);
}

void TouchStick::OnPointerDown() {
  held = true;
  offset_ = Vec2(0.0f);
}

void TouchStick::OnPointerUp() {
  held = false;
  offset_ = Vec2(0.0f);
  FeedAxes(Vec2(0.0f));
}

void TouchStick::OnPointerDrag(Vec2 points) {
  if (held) offset_ += points;
}

void TouchStick::OnUpdate() {
  if (held) FeedAxes(Push(offset_, radiusPoints));
}

// A hidden stick lets go as a released one does.
void TouchStick::OnDisable() {
  OnPointerUp();
}

void TouchStick::FeedAxes(Vec2 value) const {
  Input* input = services().input;
  if (input == nullptr) return;
  input->SetAxis(horizontalAxis, value.x);
  input->SetAxis(verticalAxis, value.y);
}

}  // namespace fo
