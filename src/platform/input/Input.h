// Named input buttons and axes ("Fire1", "Aim", "TPadHor"; the back key is the button "Back").
//
// Two sides: a feeder (the automation runner, SDL later) sets buttons and axes whenever events
// arrive; game code reads the state latched once a frame at the input phase (InputSystem), so
// every reader in a frame sees the same thing. A press fed between two frames is held and "down"
// in exactly the next frame. A press and its release fed between the same two frames is not lost:
// the button is held and down for one frame and up in the one after. Names are added on first
// use, to a small flat table; looking one up later allocates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace fo {

class Input {
 public:
  // Feeding side, at any time between or during frames.
  void SetButton(std::string_view name, bool held);
  void SetAxis(std::string_view name, float value);
  // Every button let go and every axis back to 0 (the window lost focus).
  void ReleaseAll();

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

  Entry& EntryFor(std::string_view name);
  const Entry* Read(std::string_view name) const;

  // Mutable because reading records the names read: a reader is still a reader.
  mutable std::vector<Entry> entries_;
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
