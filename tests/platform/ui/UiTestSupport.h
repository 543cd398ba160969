// Set-up shorthands shared by the tests that lay out, draw or click an interface.
#pragma once

#include <string>
#include <utility>

#include "platform/ui/Ui.h"

namespace fo::testing {

// A child widget of `size` units hung by one point: its pivot and both anchors are `anchor`, so
// the widget's own point (1, 0) sits `position` away from its parent's top-right corner, (0.5,
// 0.5) from its centre, and so on.
inline GameObject& AddWidget(GameObject& parent, std::string name, Vec2 anchor, Vec2 position,
                             Vec2 size) {
  GameObject& object = parent.AddChild(std::move(name));
  auto& rect = object.AddComponent<UiRect>();
  rect.pivot = anchor;
  rect.AnchorAt(anchor, position, size);
  return object;
}

}  // namespace fo::testing
