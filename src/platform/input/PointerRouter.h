// Where mouse clicks and touches go: each pointer that goes down is hit-tested on the running
// scene's interface (FindPointerTarget: the topmost widget that catches pointers, a disabled
// button taking no click) and then follows the control it landed on:
//   a button is clicked when the pointer lifts over that same button (a press dragged off it is
//     no click);
//   an on-screen control (PointerHandler) gets its press at once and its release when that
//     pointer lifts, wherever it has moved;
//   a slider takes the value under the pointer when it goes down and while it drags.
// Several pointers (fingers) are followed at once, each on its own control.
//
// Points are window pixels, y down, for a window of the size given (the size the interface is
// drawn at); drags reach the controls in window points (PointerDragHandler), at the window's
// pixels per point (setPixelsPerPoint). Held controls are kept as Refs: one removed meanwhile (a
// scene load) is let go silently. Nothing allocates per event.
#pragma once

#include <array>

#include "platform/core/Engine.h"
#include "platform/ui/Ui.h"

namespace fo {

class PointerRouter {
 public:
  static constexpr int kMaxPointers = 10;

  explicit PointerRouter(Engine& engine) : engine_(engine) {}

  // The window's density: its pixels per point (1 on most desktops, the device pixel ratio in a
  // browser). Values below a hundredth count as a hundredth.
  void setPixelsPerPoint(Vec2 density);

  // Each returns whether the pointer is on a control (then it is the interface's, not the
  // game's: a mouse press there does not fire). Pointer ids outside 0..kMaxPointers-1 are
  // ignored.
  bool Down(int pointer, Vec2 point, Vec2 windowSize);
  void Move(int pointer, Vec2 point, Vec2 windowSize);
  void Up(int pointer, Vec2 point, Vec2 windowSize);
  // Every held control is released without a click (the window lost focus).
  void CancelAll();

  bool IsHeld(int pointer) const;
  // Whether some pointer went down on this button and has not lifted yet.
  bool IsPressing(const Button& button) const;

 private:
  struct Held {
    bool down = false;
    Ref<Button> button;
    Ref<Slider> slider;
    Ref<Component> control;  // the PointerHandler, as the component it is
    Vec2 last{0.0f};         // where the pointer was at its last report
  };

  void SlideTo(Slider& slider, Vec2 point, Vec2 windowSize);
  static void Release(Held& held);

  Engine& engine_;
  std::array<Held, kMaxPointers> pointers_{};
  Vec2 pixelsPerPoint_{1.0f};
};

}  // namespace fo
