/*
 * Turns a window size into one scale factor and derives both the canvas's extent and its root
 * layout from it, so extent times scale gives back the window.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"

namespace fo {

void Canvas::Describe(Fields& fields) {
  fields("referenceSize", referenceSize);
  fields("sortOrder", sortOrder);
  fields("matchWidthOrHeight", matchWidthOrHeight);
  fields("maxInterfaceScale", maxInterfaceScale);
}

float Canvas::ScaleFor(Vec2 windowSize) const {
  // Keeps zero and negative sizes out of the divisions and logarithms below.
  if (windowSize.x <= 0.0f || windowSize.y <= 0.0f || referenceSize.x <= 0.0f ||
      referenceSize.y <= 0.0f) {
    return 1.0f;
  }
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending the logarithms keeps a window twice as wide and half as high at scale 1 for 0.5.
  const float by_width = std::log2(windowSize.x / referenceSize.x);
  const float by_height = std::log2(windowSize.y / referenceSize.y);
  // An interface scale of zero or less counts as 1, and maxInterfaceScale does not cap that
  // fallback.
  const float player = interfaceScale > 0.0f ? std::min(interfaceScale, maxInterfaceScale) : 1.0f;
  // 3840x1080 on a 1920x1080 reference at match 0.5: logarithms 1 and 0 blend to 0.5, a scale of
  // about 1.41.
  return std::exp2(by_width + (by_height - by_width) * match) * player;
}

Vec2 Canvas::SizeOn(Vec2 windowSize) const {
  return windowSize / ScaleFor(windowSize);
}

UiLayout Canvas::LayoutOn(Vec2 windowSize) const {
  return UiLayout{Rect{Vec2(0.0f), SizeOn(windowSize)},
                  UiSpace{Vec2(ScaleFor(windowSize)), Vec2(0.0f)}};
}

}  // namespace fo
