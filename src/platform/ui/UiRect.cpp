/*
 * Turns anchors, pivot, size and scale into window rectangles. LayoutOf climbs to the nearest
 * canvas, takes its layout, and adds one Child step per object on the way back down. Children are
 * laid out in the parent's unscaled rectangle while the scales gather in toScreen, so a parent's
 * scale reaches them once and not twice.
 */
#include "platform/ui/UiRect.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace fo {

Rect UiSpace::Map(const Rect& rect) const {
  const Vec2 a = Map(rect.min);
  const Vec2 b = Map(rect.max);
  return Rect{glm::min(a, b), glm::max(a, b)};
}

void UiRect::Describe(Fields& fields) {
  fields("anchorMin", anchorMin);
  fields("anchorMax", anchorMax);
  fields("pivot", pivot);
  fields("anchoredPosition", anchoredPosition);
  fields("size", size);
  fields("scale", scale);
}

// In a parent 200 wide, with anchors and pivot at 0.5, size 100 and position 10, the pivot point
// is 110 and the rectangle runs from 60 to 160.
Rect UiRect::UnscaledIn(const Rect& parent) const {
  const Vec2 low = parent.min + parent.size() * anchorMin;
  const Vec2 high = parent.min + parent.size() * anchorMax;
  const Vec2 extent = high - low + size;
  const Vec2 pivot_point = low + (high - low) * pivot + anchoredPosition;
  const Vec2 min = pivot_point - extent * pivot;
  return Rect{min, min + extent};
}

UiSpace UiRect::SpaceIn(const Rect& parent) const {
  const Rect unscaled = UnscaledIn(parent);
  const Vec2 pivot_point = unscaled.min + unscaled.size() * pivot;
  const Vec2 factor(scale.x, scale.y);
  // This offset keeps the pivot point fixed: at 110 with scale 2 it is -110, so 110 maps to 110
  // and 160 to 210.
  return UiSpace{factor, pivot_point - pivot_point * factor};
}

Rect UiRect::ResolveIn(const Rect& parent) const {
  return SpaceIn(parent).Map(UnscaledIn(parent));
}

void UiRect::AnchorAt(Vec2 anchor, Vec2 position, Vec2 rectSize) {
  anchorMin = anchor;
  anchorMax = anchor;
  anchoredPosition = position;
  size = rectSize;
}

void UiRect::Stretch(float left, float top, float right, float bottom) {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  // With the pivot at p, the rectangle runs from -size × p to size × (1 − p) around the pivot
  // point; these margins solve that for both edges.
  size = Vec2(-(left + right), -(top + bottom));
  anchoredPosition = Vec2(left - (left + right) * pivot.x, top - (top + bottom) * pivot.y);
}

UiLayout UiLayout::Child(const GameObject& child) const {
  const UiRect* rect = child.GetComponent<UiRect>();
  if (rect == nullptr) return *this;
  return UiLayout{rect->UnscaledIn(local), toScreen.Then(rect->SpaceIn(local))};
}

namespace {
// The layout of `object`, built from its canvas down; false when no canvas is above it.
bool LayoutOf(const GameObject& object, Vec2 window_size, UiLayout& layout) {
  // A canvas on the object itself counts and ends the climb, so canvases further up have no
  // effect.
  if (const Canvas* canvas = object.GetComponent<Canvas>()) {
    layout = canvas->LayoutOn(window_size);
    return true;
  }
  if (object.parent() == nullptr || !LayoutOf(*object.parent(), window_size, layout)) return false;
  layout = layout.Child(object);
  return true;
}
}  // namespace

std::optional<Rect> ScreenRectOf(const GameObject& object, Vec2 windowSize) {
  UiLayout layout;
  if (!LayoutOf(object, windowSize, layout)) return std::nullopt;
  return layout.screen();
}

}  // namespace fo
