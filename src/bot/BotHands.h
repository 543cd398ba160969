// The bot's hands on the player's controls: the named buttons and axes a person holds with keys,
// mouse and stick, fed into the game's input as the SDL feed and the script runner feed them,
// so everything the bot does reaches the game through the same InputState a person's does.
//
// The hands remember what they hold: a button is fed only when it changes, and letting go
// (ReleaseAll) lets go of exactly what the bot held and puts its axes back to 0. The look axes
// are the mouse's, which report travel since the last frame: they are fed every frame.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace fo {

class Input;

enum class BotButton : std::uint8_t {
  kFire,
  kAim,
  kCrouch,
  kSprint,
  kJump,
  kReload,
  kNextWeapon,
  kCount
};

enum class BotAxis : std::uint8_t { kMoveX, kMoveY, kLookX, kLookY, kCount };

class BotHands {
 public:
  // The input name of each control ("Fire1", "Horizontal", "Mouse X", …).
  static std::string_view NameOf(BotButton button);
  static std::string_view NameOf(BotAxis axis);

  void setInput(Input* input) { input_ = input; }
  Input* input() const { return input_; }

  void Hold(BotButton button, bool held);
  // Down and up again before the next frame: the game sees one frame's press.
  void Tap(BotButton button);
  void SetAxis(BotAxis axis, float value);
  bool held(BotButton button) const { return held_[Index(button)]; }
  float axis(BotAxis axis) const { return axes_[Index(axis)]; }

  // Lets go of every button held and puts every axis moved back to 0.
  void ReleaseAll();

 private:
  template <typename E>
  static constexpr std::size_t Index(E e) {
    return static_cast<std::size_t>(e);
  }

  Input* input_ = nullptr;
  std::array<bool, static_cast<std::size_t>(BotButton::kCount)> held_{};
  std::array<float, static_cast<std::size_t>(BotAxis::kCount)> axes_{};
};

}  // namespace fo
