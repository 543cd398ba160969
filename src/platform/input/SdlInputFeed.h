// Turns SDL's events into the game's input: keys, mouse buttons and controller buttons into codes
// that the binding table turns into named buttons (Input::SetCodeHeld, InputBindings.h), sticks,
// mouse movement and the wheel into axes, mouse clicks and touches into pointers on the interface
// (PointerRouter). Events are handed over as they are polled; FinishEvents, once after each
// poll, publishes the per-frame axes (mouse movement and wheel) for the next latch.
//
//   left stick                         added to the movement keys on "Horizontal", "Vertical"
//   mouse movement                     axes "Mouse X", "Mouse Y" (0.1 a pixel, up positive)
//   right stick                        axes "Gamepad Look X", "Gamepad Look Y" (-1..1, up positive)
//   mouse wheel                        axis "Mouse Scroll Wheel" (0.1 a notch, away positive)
//   left mouse button                  its code only when it did not go down on a control, or
//                                      while the pointer is captured (a click is the interface's)
//
// Every event also tells Input which kind of device the player is using. Sticks
// have a round dead zone (kStickDeadZone) and reach 1 at their rim; triggers count as pressed
// from kTriggerPress until they fall back below kTriggerRelease, so that a trigger resting near
// one point does not fire on and off.
//
// Controllers are opened as SDL reports them plugged in (also those present at start) and
// closed when unplugged, which lets go of everything they held. Touches are pointers only; the
// mouse pointer is pointer 0 and fingers follow from 1. SDL's mouse events made up from touches
// are ignored, so that a tap is not seen twice.
#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <array>
#include <cstdint>
#include <optional>

#include "platform/input/Input.h"
#include "platform/input/PointerRouter.h"

namespace fo {

class SdlInputFeed {
 public:
  static constexpr int kMaxControllers = 4;
  static constexpr float kStickDeadZone = 0.2f;
  static constexpr float kTriggerPress = 0.5f;
  static constexpr float kTriggerRelease = 0.3f;

  SdlInputFeed(Input& input, PointerRouter& pointers) : input_(input), pointers_(pointers) {}
  SdlInputFeed(const SdlInputFeed&) = delete;
  SdlInputFeed& operator=(const SdlInputFeed&) = delete;
  ~SdlInputFeed() { CloseControllers(); }

  // The window's size in SDL's event coordinates (window points) and in pixels; they differ on
  // high-density displays. `view` is where the picture (and so the interface) is drawn in the
  // window's pixels, when it does not fill the window (letterboxed); pointers are hit-tested in
  // its pixels, and drags handed to the controls in points (PointerRouter::setPixelsPerPoint).
  void setWindowSize(Vec2 points, Vec2 pixels);
  void setWindowSize(Vec2 points, Vec2 pixels, const Rect& view);

  // While the pointer is captured (the window hides it and reports relative motion) the mouse is
  // the game's alone: its motion is look and its left button "Fire1", never a click on the
  // interface. Capturing or freeing it drops the motion not yet handed over, the jump SDL may
  // report as it changes mode. A capture that says when it began (SDL's milliseconds) takes no
  // left press from the kCaptureGraceMs around it: that is the click the player aimed at the
  // interface that just went (the loading screen's "TAP TO PLAY" as the mission came), not a
  // shot.
  static constexpr std::int64_t kCaptureGraceMs = 300;
  void setPointerCaptured(bool captured, std::optional<std::uint32_t> sinceMs = std::nullopt);
  bool pointerCaptured() const { return captured_; }

  // Returns whether the event was input (and has been used).
  bool Handle(const SDL_Event& event);
  void FinishEvents();
  // Everything let go, as when the window loses focus; controllers stay open.
  void ReleaseAll();
  // Closes the controllers opened; the owner calls it before SDL's controller support quits.
  void CloseControllers();

 private:
  // SDL's controller buttons, then the two triggers as buttons.
  static constexpr int kControllerButtons = SDL_CONTROLLER_BUTTON_MAX + 2;

  struct Controller {
    SDL_JoystickID id = -1;                // -1: a free slot
    SDL_GameController* handle = nullptr;  // null when its events came without our opening it
    std::array<bool, kControllerButtons> buttons{};
    std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};  // -1..1, triggers 0..1
  };

  void Key(SDL_Scancode code, bool down);
  void MouseButton(const SDL_MouseButtonEvent& event, bool down);
  void MouseMotion(const SDL_MouseMotionEvent& event);
  void Finger(const SDL_TouchFingerEvent& event);
  void OpenController(int deviceIndex);
  void RemoveController(SDL_JoystickID id);
  void ControllerAxis(const SDL_ControllerAxisEvent& event);
  void ControllerButton(int button, SDL_JoystickID id, bool down);
  Controller* ControllerFor(SDL_JoystickID id);
  void RefreshPadButton(int button);
  void PublishAxes();
  Vec2 ToPixels(float x, float y) const;

  Input& input_;
  PointerRouter& pointers_;
  Vec2 points_{1.0f};
  Vec2 pixels_{1.0f};
  Rect view_{Vec2(0.0f), Vec2(1.0f)};
  Vec2 mouseMotion_{0.0f};
  float wheel_ = 0.0f;
  bool captured_ = false;
  bool mouseOnInterface_ = false;  // the left button went down through the pointer router
  std::optional<std::uint32_t> capturedSince_;
  std::array<Controller, kMaxControllers> controllers_{};
  // Fingers by SDL's finger id, mapped to pointers 1.. as they touch.
  std::array<SDL_FingerID, PointerRouter::kMaxPointers> fingers_{};
  std::array<bool, PointerRouter::kMaxPointers> fingerUsed_{};
};

}  // namespace fo
