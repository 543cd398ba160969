#include "platform/controls/TouchPad.h"

#include "platform/core/Fields.h"

namespace fo {

void TouchPad::Describe(Fields& fields) {
  DescribeAxes(fields);
  fields("axisPerPoint", axisPerPoint);
  fields("held", held);
}

void TouchPad::OnUpdate() {
  // Window y runs down; looking up is positive.
  const Vec2 travel = TakeDrag();
  FeedAxes(Vec2(travel.x, -travel.y) * axisPerPoint);
}

}  // namespace fo
