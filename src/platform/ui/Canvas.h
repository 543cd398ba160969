// The root of a user interface drawn over the window, and the walk that lays one out.
//
// Layouts are made for the canvas's reference size. On a window of another size the canvas
// scales by one factor, taken from the window's width ratio (matchWidthOrHeight 0), its height
// ratio (1) or a geometric blend of the two, as game interfaces do; it then spans
// windowSize / scale canvas units, so a wider window widens the canvas and widgets anchored to
// an edge stay on it. The default matches the height: the game is played in landscape.
//
// The player's interface scale multiplies that factor for every canvas, up to the canvas's own
// maxInterfaceScale: a panel laid out to fill the reference size grows no larger than it (it
// would leave the screen), while a heads-up display anchored to the edges may.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/ui/UiRect.h"

namespace fo {

class Canvas : public Component {
 public:
  FO_COMPONENT(Canvas)

  Vec2 referenceSize{1920.0f, 1080.0f};
  int sortOrder = 0;  // a higher order is drawn above a lower one and takes pointers first
  float matchWidthOrHeight = 1.0f;
  float maxInterfaceScale = 1.0f;

  // The player's interface scale, for every canvas of the run; set between frames.
  static inline float interfaceScale = 1.0f;

  void Describe(Fields& fields) override;

  // Window pixels per canvas unit; 1 for an empty window or reference size.
  float ScaleFor(Vec2 windowSize) const;
  // The canvas's extent in canvas units.
  Vec2 SizeOn(Vec2 windowSize) const;
  // The canvas's own layout: the whole window.
  UiLayout LayoutOn(Vec2 windowSize) const;
};

// Calls visit(GameObject&, const UiLayout&) for the canvas's object and every shown object below
// it, in drawing order: a parent before its children, earlier siblings before later ones, so
// each call draws over the ones before. A canvas below another is a root of its own: its
// subtree is left to its own walk. Allocates nothing.
template <typename Visit>
void LayOutCanvas(const Canvas& canvas, Vec2 windowSize, Visit&& visit) {
  struct Walker {
    Visit& visit;
    void operator()(GameObject& object, const UiLayout& layout) const {
      visit(object, layout);
      for (std::size_t i = 0; i < object.childCount(); ++i) {
        GameObject& child = *object.child(i);
        if (!child.activeInHierarchy() || child.GetComponent<Canvas>() != nullptr) continue;
        (*this)(child, layout.Child(child));
      }
    }
  };
  if (!canvas.isActiveAndEnabled()) return;
  Walker{visit}(canvas.gameObject(), canvas.LayoutOn(windowSize));
}

}  // namespace fo
