// Turns SDL's events into the game's input: keys and mouse buttons into named buttons and axes
// (the desktop bindings below), mouse clicks and touches into pointers on the interface
// (PointerRouter). Events are handed over as they are polled; FinishEvents, once after each
// poll, publishes the per-frame axes (mouse movement and wheel) for the next latch.
//
// Desktop bindings, one table in SdlInputFeed.cpp:
//   W A S D / arrow keys   axes "Vertical" and "Horizontal" (-1..1)
//   mouse movement         axes "Mouse X", "Mouse Y" (0.1 a pixel, up positive)
//   mouse wheel            axis "Mouse Scroll Wheel" (0.1 a notch, away from the player positive)
//   left mouse button      "Fire1" (button and axis), unless it went down on a control
//   right mouse button     "Aim" (button and axis)
//   Space "Jump", Left Shift "Sprint", C or Left Ctrl "Crouch", R "Reload", G "ThrowGrenade",
//   V "Melee", E "Use", Q "Switch Weapon", T "Camera Toggle", 1..6 "Weapon1".."Weapon6"
//   Escape (and a phone's back key) "Back"
// Touches are pointers only; the mouse pointer is pointer 0 and fingers follow from 1. SDL's
// mouse events made up from touches are ignored, so that a tap is not seen twice.
#pragma once

#include <SDL2/SDL_events.h>

#include "platform/input/Input.h"
#include "platform/input/PointerRouter.h"

namespace fo {

class SdlInputFeed {
 public:
  SdlInputFeed(Input& input, PointerRouter& pointers) : input_(input), pointers_(pointers) {}

  // The window's size in SDL's event coordinates (window points) and in pixels; they differ on
  // high-density displays. `view` is where the picture (and so the interface) is drawn in the
  // window's pixels, when it does not fill the window (letterboxed); pointers are hit-tested in
  // its pixels.
  void setWindowSize(Vec2 points, Vec2 pixels);
  void setWindowSize(Vec2 points, Vec2 pixels, const Rect& view);

  // Returns whether the event was input (and has been used).
  bool Handle(const SDL_Event& event);
  void FinishEvents();
  // Everything let go, as when the window loses focus.
  void ReleaseAll();

 private:
  void Key(SDL_Scancode code, bool down);
  void MouseButton(const SDL_MouseButtonEvent& event, bool down);
  void Finger(const SDL_TouchFingerEvent& event);
  Vec2 ToPixels(float x, float y) const;
  void PublishMovementAxes();

  Input& input_;
  PointerRouter& pointers_;
  Vec2 points_{1.0f};
  Vec2 pixels_{1.0f};
  Rect view_{Vec2(0.0f), Vec2(1.0f)};
  Vec2 mouseMotion_{0.0f};
  float wheel_ = 0.0f;
  bool fireFromMouse_ = false;
  bool left_ = false, right_ = false, up_ = false, down_ = false;
  // Fingers by SDL's finger id, mapped to pointers 1.. as they touch.
  std::array<SDL_FingerID, PointerRouter::kMaxPointers> fingers_{};
  std::array<bool, PointerRouter::kMaxPointers> fingerUsed_{};
};

}  // namespace fo
