#include "platform/controls/TouchStick.h"

#include <algorithm>

#include "platform/core/Fields.h"

namespace fo {

void TouchStick::Describe(Fields& fields) {
  DescribeAxes(fields);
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

// The drag is the finger's offset from where it went down, kept while the finger rests.
void TouchStick::OnUpdate() {
  if (held) FeedAxes(Push(drag(), radiusPoints));
}

}  // namespace fo
