// Named input buttons and axes ("Fire1", "Aim", "TPadHor"; the back key is the button "Back").
//
// Two sides: a feeder (the automation runner, SDL later) sets buttons and axes whenever events
// arrive; game code reads the state latched once a frame at the input phase (InputSystem), so
// every reader in a frame sees the same thing. A press fed between two frames is held and "down"
// in exactly the next frame. A press and its release fed between the same two frames is not lost:
// the button is held and down for one frame and up in the one after. Names are added on first
// use, to a small flat table; looking one up later allocates nothing.
//
// Keys, mouse buttons and controller buttons come in as codes (SetCodeHeld) and become named
// buttons through the binding table (InputBindings.h): a named button is held while any code
// bound to it is, and the four movement buttons with the stick's movement make the axes
// "Horizontal" and "Vertical". The table may change at any time; the codes held then move to
// the inputs they are bound to now.
//
// Input also knows which kind of device the player used last (the on-screen controls show for
// touch only), can take the next code pressed for a rebinding instead of feeding it, and keeps
// the player's look options (sensitivities and inversion) for whoever turns the view.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputBindings.h"
#include "platform/math/Vector.h"

namespace fo {

// The kind of device the player's last input came from; kNone before any.
enum class InputDevice : std::uint8_t { kNone, kTouch, kKeyboardMouse, kGamepad };

// How the view follows the mouse and the right stick: a factor on each (1: the kit's own rate)
// and whether up and down are swapped.
struct LookOptions {
  float mouseScale = 1.0f;
  bool invertMouseY = false;
  float stickScale = 1.0f;
  bool invertStickY = false;
};

class Input {
 public:
  // Feeding side, at any time between or during frames.
  void SetButton(std::string_view name, bool held);
  void SetAxis(std::string_view name, float value);
  // Every button let go and every axis back to 0 (the window lost focus).
  void ReleaseAll();

  // A key, mouse button or controller button went down or up. Escape, a phone's back key and the
  // controller's Start are "Back" whatever the table says; every other code holds the named
  // buttons it is bound to. While a code is being captured its press goes to the capture.
  void SetCodeHeld(InputCode code, bool held);
  // The left stick's movement (-1..1 each way), added to the movement keys' on the two axes.
  void SetStickMovement(Vec2 movement);
  // How far a trigger (kPadLeftTrigger, kPadRightTrigger) is pulled, 0..1. A named button is also
  // an axis: the largest travel of the codes bound to it, a held key or button counting 1.
  void SetTriggerTravel(PadButton trigger, float travel);
  InputBindings& bindings() { return bindings_; }
  const InputBindings& bindings() const { return bindings_; }
  // After a change of the table: the codes held now hold what they are bound to now.
  void RefreshBindings();

  // The next code pressed on that side is taken, not fed: TakeCapturedCode hands it over once.
  // Escape, a phone's back key or the controller's Start ends the capture without a code, and
  // Delete ends it asking for the slot to be cleared (so neither is bound by a capture).
  void CaptureNextCode(BindingSide side);
  void CancelCapture() { capture_ = Capture{}; }
  bool capturing() const { return capture_.active; }
  struct CapturedCode {
    InputCode code;        // empty when the capture was cancelled or cleared
    bool cleared = false;  // Delete: the slot is to hold nothing
  };
  std::optional<CapturedCode> TakeCapturedCode();

  // A feeder reports the device each input came from; the frame sees the last one.
  void NoteDevice(InputDevice device) { fedDevice_ = device; }
  InputDevice deviceInUse() const { return device_; }

  LookOptions lookOptions;

  // The input phase: takes what was fed since the last frame as this frame's state.
  void Latch();

  // Reading side, this frame's latched state. Unknown names read as not held and 0.
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  float GetAxis(std::string_view name) const;
  // The back key (Escape on a desktop), held.
  bool BackKey() const { return GetButton(kBack); }
  static constexpr std::string_view kBack = "Back";

  // For debugging: every name the game has read, in the order first read.
  std::vector<std::string_view> namesRead() const;

 private:
  struct Entry {
    std::string name;
    // Fed since the last latch.
    bool fedHeld = false;
    bool changedSinceLatch = false;
    float fedAxis = 0.0f;
    // Latched.
    bool held = false;
    bool down = false;
    bool up = false;
    bool owesReturn = false;  // shown a press (or release) that was undone before the frame
    float axis = 0.0f;
    bool read = false;
  };

  struct Capture {
    bool active = false;
    BindingSide side = BindingSide::kKeyboardMouse;
    bool done = false;
    bool cleared = false;
    InputCode code;
  };

  Entry& EntryFor(std::string_view name);
  const Entry* Read(std::string_view name) const;
  bool CodeHeld(InputCode code) const;
  float CodeTravel(InputCode code) const;
  bool CapturePress(InputCode code);
  void PublishAction(std::size_t action);
  void PublishMovement();

  // Mutable because reading records the names read: a reader is still a reader.
  mutable std::vector<Entry> entries_;
  InputBindings bindings_;
  // The codes held now (a player holds few at once; one beyond these is not followed).
  static constexpr std::size_t kHeldCodes = 32;
  std::array<InputCode, kHeldCodes> heldCodes_{};
  // What each action's named button was last fed from the codes, so that a change of the
  // table lets go of what a code no longer holds.
  std::array<bool, InputBindings::kActionCount> actionHeld_{};
  std::array<float, InputBindings::kActionCount> actionTravel_{};
  std::array<float, 2> triggerTravel_{};  // left, right
  bool backHeld_ = false;
  Vec2 stickMovement_{0.0f};
  Capture capture_;
  InputDevice fedDevice_ = InputDevice::kNone;
  InputDevice device_ = InputDevice::kNone;
};

// Latches the input at the start of every frame.
class InputSystem final : public EngineSystem {
 public:
  explicit InputSystem(Input& input) : input_(&input) {}
  void BeginFrame(Engine&) override { input_->Latch(); }

 private:
  Input* input_;
};

}  // namespace fo
