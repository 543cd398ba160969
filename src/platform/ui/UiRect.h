// Where a widget sits: its rectangle laid out from anchors in its parent's rectangle.
//
// Coordinates are those of a screen: x to the right, y DOWN from the top-left corner. Anchor
// (0, 0) is the parent's top-left corner and (1, 1) its bottom-right one; a positive anchored
// y moves a widget down. Canvas units are pixels of the canvas's reference size (Canvas.h says how
// they map to the window).
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

struct Rect {
  Vec2 min{0.0f};  // top-left
  Vec2 max{0.0f};  // bottom-right

  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  // Half-open, so that of two rectangles sharing an edge only one contains a point on it.
  bool Contains(Vec2 point) const {
    return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// An axis-aligned map from one space of the interface to another: p ↦ p × scale + offset.
// Widgets neither rotate nor shear, so this is all a rectangle's way to the screen needs.
struct UiSpace {
  Vec2 scale{1.0f};
  Vec2 offset{0.0f};

  Vec2 Map(Vec2 point) const { return point * scale + offset; }
  Rect Map(const Rect& rect) const;  // a negative scale flips the corners back into order
  // This map applied after `inner`.
  UiSpace Then(const UiSpace& inner) const {
    return {scale * inner.scale, scale * inner.offset + offset};
  }
};

class UiRect : public Component {
 public:
  FO_COMPONENT(UiRect)

  Vec2 anchorMin{0.5f};  // fractions of the parent rectangle
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};             // fraction of this rectangle that anchoredPosition places
  Vec2 anchoredPosition{0.0f};  // of the pivot, from the pivot's point between the anchors
  Vec2 size{100.0f};            // added to the span between the anchors
  Vec3 scale{1.0f};             // about the pivot; applies to the children too (z is unused)

  void Describe(Fields& fields) override;

  // The rectangle in the parent's units, scaled about the pivot: what is drawn.
  Rect ResolveIn(const Rect& parent) const;
  // The rectangle before scaling: the one the children are laid out in.
  Rect UnscaledIn(const Rect& parent) const;
  // Maps this rectangle's own units (those of UnscaledIn) to the parent's: the scale about the
  // pivot point.
  UiSpace SpaceIn(const Rect& parent) const;

  // Set-up shorthands: both anchors at one point, or stretched over the parent with margins
  // (which the anchored position and size are solved for with the pivot of the moment: set the
  // pivot first).
  void AnchorAt(Vec2 anchor, Vec2 position, Vec2 rectSize);
  void Stretch(float left = 0.0f, float top = 0.0f, float right = 0.0f, float bottom = 0.0f);
};

// A widget's place while a canvas is laid out: its rectangle in its own units and the map from
// those units to window pixels.
struct UiLayout {
  Rect local;
  UiSpace toScreen;

  Rect screen() const { return toScreen.Map(local); }
  // The layout of a child object: through its UiRect, or the same rectangle when it has none
  // (an object without a UiRect covers its parent).
  UiLayout Child(const GameObject& child) const;
};

// The rectangle of `object` in window pixels (y down from the top-left), for a window of
// `windowSize` pixels, through its UiRect ancestors up to its nearest Canvas; nothing when no
// canvas lies above it. Walks the ancestors once; allocates nothing.
std::optional<Rect> ScreenRectOf(const GameObject& object, Vec2 windowSize);

}  // namespace fo
