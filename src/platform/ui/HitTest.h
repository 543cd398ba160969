// Which control a pointer at a window point reaches.
//
// As in game interfaces, the topmost widget under the point that catches pointers takes it: an
// image (unless told not to), a label told to, a button, a slider or a PointerHandler control.
// Topmost: a canvas with a higher sortOrder is above a lower one (the later canvas in hierarchy
// order when equal), and within a canvas what comes later in hierarchy order is drawn over what
// comes earlier. The pointer then goes to the nearest control on that widget or above it up to
// its canvas, so a label or icon on a button clicks the button. A widget that catches the pointer
// without taking it, such as a disabled button or a panel's background, keeps it from what lies
// below: a disabled button takes no click, and neither does the button it covers.
#pragma once

#include <string_view>

#include "platform/core/Scene.h"
#include "platform/math/Vector.h"

namespace fo {

class Button;
class Canvas;
class PointerHandler;
class Slider;

struct PointerTarget {
  GameObject* object = nullptr;       // the topmost widget under the point that catches pointers
  Button* button = nullptr;           // the interactable button that takes the click
  Slider* slider = nullptr;           // the interactable slider that takes the drag
  PointerHandler* pointer = nullptr;  // the touch control that takes press and release
  Canvas* canvas = nullptr;

  bool hitsControl() const { return button != nullptr || slider != nullptr || pointer != nullptr; }
};

// `point` in window pixels, y down from the top-left, on a window of `windowSize` pixels. Walks
// every shown object under a canvas; allocates nothing.
PointerTarget FindPointerTarget(const Scene& scene, Vec2 windowSize, Vec2 point);

// A control found by its object's name, as a click by name (automation scripts, the bot) finds
// it: the topmost shown one, or null. Walks every object of the scene; allocates nothing.
Button* FindClickableButton(const Scene& scene, std::string_view name);  // interactable only
Slider* FindShownSlider(const Scene& scene, std::string_view name);

}  // namespace fo
