/*
 * Turns the bot's wishes into named button and axis changes on the game's input. Hold and SetAxis
 * record each value in held_ and axes_ even when no input is set, and ReleaseAll walks those
 * records to find what to undo.
 */
#include "bot/BotHands.h"

#include "platform/input/Input.h"
#include "platform/kit/InputState.h"

namespace fo {

std::string_view BotHands::NameOf(BotButton button) {
  switch (button) {
    case BotButton::kFire:
      return InputState::kFireButton;
    case BotButton::kAim:
      return InputState::kAimButton;
    case BotButton::kCrouch:
      return InputState::kCrouchButton;
    case BotButton::kSprint:
      return InputState::kSprintButton;
    case BotButton::kJump:
      return InputState::kJumpButton;
    case BotButton::kReload:
      return InputState::kReloadButton;
    case BotButton::kNextWeapon:
      return InputState::kNextWeaponButton;
    case BotButton::kCount:
      break;
  }
  return {};
}

std::string_view BotHands::NameOf(BotAxis axis) {
  switch (axis) {
    case BotAxis::kMoveX:
      return InputState::kMoveX;
    case BotAxis::kMoveY:
      return InputState::kMoveY;
    case BotAxis::kLookX:
      return InputState::kMouseLookX;
    case BotAxis::kLookY:
      return InputState::kMouseLookY;
    case BotAxis::kCount:
      break;
  }
  return {};
}

void BotHands::Hold(BotButton button, bool held) {
  if (held_[Index(button)] == held) return;
  held_[Index(button)] = held;
  if (input_ != nullptr) input_->SetButton(NameOf(button), held);
}

void BotHands::Tap(BotButton button) {
  // A button already held is left alone: the release below would let it go in the input while
  // held_ still said it was down.
  if (input_ == nullptr || held_[Index(button)]) return;
  input_->SetButton(NameOf(button), true);
  input_->SetButton(NameOf(button), false);
}

void BotHands::SetAxis(BotAxis axis, float value) {
  axes_[Index(axis)] = value;
  if (input_ != nullptr) input_->SetAxis(NameOf(axis), value);
}

void BotHands::ReleaseAll() {
  for (std::size_t i = 0; i < held_.size(); ++i)
    Hold(static_cast<BotButton>(i), false);
  for (std::size_t i = 0; i < axes_.size(); ++i) {
    // An axis resting at 0 is skipped, so nothing is written over it; one left at 0.5 gets a
    // single 0.
    if (axes_[i] != 0.0f) SetAxis(static_cast<BotAxis>(i), 0.0f);
  }
}

}  // namespace fo
