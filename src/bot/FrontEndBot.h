// The bot between missions: it clicks through the panels as a person does, on the topmost shown
// button of a name (as a click by name in an automation script finds it), one click at a time
// and only once the button has been there to click for a moment: a person sees a panel before
// touching it.
//
//   boot scene        "TapToPlay"
//   menu scene        "Play" (the main menu's, then the level selection's, which plays the
//                     mission the selection opened on: the highest unlocked one), after an
//                     errand to the weapon shop when the purse pays for a better firearm
//                     (BotShopper)
//   mission result    "Next" once the reward has been counted; "Replay" after a failure
//   prompts           "Later" (rate us), "TryLater" (a promotion), "No" (leave the game?)
// It never pauses, resumes or restarts a running mission and opens no address.
#pragma once

#include <string_view>

#include "bot/BotShopper.h"

namespace fo {

class Scene;

class FrontEndBot {
 public:
  // Real seconds a button is there to click before it is clicked, about a person's pace.
  static constexpr double kReaction = 0.4;

  // The button clicked last ("" before the first).
  std::string_view lastClicked() const { return lastClicked_; }

  // Clicks what this moment asks for once it has asked for kReaction of real time.
  // `unscaledTime` runs while the game is frozen, as a result panel freezes it. True when it
  // clicked.
  bool Step(Scene& scene, double unscaledTime);
  void Reset() { wanted_ = {}; }

 private:
  // The button this moment asks for, or "" for none.
  std::string_view Wanted(const Scene& scene);

  BotShopper shopper_;
  std::string_view wanted_;
  double wantedSince_ = 0.0;
  std::string_view lastClicked_;
};

}  // namespace fo
