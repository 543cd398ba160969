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

bool FrontEndBot::Click(Scene& scene, std::string_view name, double unscaledTime) {
  Button* button = FindClickableButton(scene, name);
  if (button == nullptr || !button->Click()) return false;
  lastClicked_ = name;
  nextClick_ = unscaledTime + kClickPause;
  return true;
}

bool FrontEndBot::Step(Scene& scene, double unscaledTime) {
  if (unscaledTime < nextClick_) return false;
  for (std::string_view prompt : kDismissals) {
    if (Click(scene, prompt, unscaledTime)) return true;
  }
  const std::string& name = scene.name();
  if (name == "boot") return Click(scene, "TapToPlay", unscaledTime);
  if (name == "menu") return Click(scene, "Play", unscaledTime);
  if (name == "mission") {
    if (Click(scene, "Next", unscaledTime)) return true;
    return Shown(scene, "MissionFail") && Click(scene, "Replay", unscaledTime);
  }
  return false;
}

}  // namespace fo
