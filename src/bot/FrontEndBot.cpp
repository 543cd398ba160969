/*
 * Each Step asks Wanted which button the scene calls for, times how long that answer has stayed
 * the same and clicks once it has lasted kReaction. In the menu scene the shopper picks the button
 * while on an errand, and hears of the clicks made there.
 */
#include "bot/FrontEndBot.h"

#include <array>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

bool Shown(const Scene& scene, std::string_view name) {
  const GameObject* object = scene.Find(name);
  return object != nullptr && object->activeInHierarchy();
}

// Prompts that stand between the player and the game, answered the way that keeps playing.
constexpr std::array<std::string_view, 3> kDismissals = {"Later", "TryLater", "No"};

}  // namespace

std::string_view FrontEndBot::Wanted(const Scene& scene) {
  // Prompts come first, even in the middle of a shopping errand.
  for (std::string_view prompt : kDismissals) {
    if (FindClickableButton(scene, prompt) != nullptr) return prompt;
  }
  const std::string& name = scene.name();
  std::string_view wanted;
  if (name == "boot") wanted = "TapToPlay";
  if (name == "menu") {
    // Asked before busy(), since this call may itself begin or end an errand.
    const std::string_view errand = shopper_.Wanted(scene);
    wanted = shopper_.busy() ? errand : "Play";
  }
  if (name == "mission") {
    wanted = FindClickableButton(scene, "Next") != nullptr ? "Next"
             : Shown(scene, "MissionFail")                 ? "Replay"
                                                           : "";
  }
  // A button that stops being clickable gives "", which restarts its wait in Step.
  return !wanted.empty() && FindClickableButton(scene, wanted) != nullptr ? wanted
                                                                          : std::string_view{};
}

bool FrontEndBot::Step(Scene& scene, double unscaledTime) {
  const std::string_view wanted = Wanted(scene);
  if (wanted != wanted_) {
    wanted_ = wanted;
    wantedSince_ = unscaledTime;
  }
  // Wanted since 10.0, a button is clicked from 10.4 on.
  if (wanted_.empty() || unscaledTime < wantedSince_ + kReaction) return false;
  Button* button = FindClickableButton(scene, wanted_);
  if (button == nullptr || !button->Click()) return false;
  lastClicked_ = wanted_;
  if (scene.name() == "menu") shopper_.Clicked(wanted_);
  // Makes the same button wait kReaction again before a second click.
  wanted_ = {};
  return true;
}

}  // namespace fo
