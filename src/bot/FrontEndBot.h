// The bot between missions: it clicks through the panels as a person does, one click at a time
// with a moment between clicks, on the topmost shown button of a name (as a click by name in an
// automation script finds it).
//
//   boot scene        "TapToPlay"
//   menu scene        "Play" (the main menu's, then the level selection's, which plays the
//                     mission the selection opened on: the highest unlocked one)
//   mission result    "Next" once the reward has been counted; "Replay" after a failure
//   prompts           "Later" (rate us), "TryLater" (a promotion), "No" (leave the game?)
// It never pauses, resumes or restarts a running mission, buys nothing and opens no address.
#pragma once

#include <string_view>

namespace fo {

class Scene;

class FrontEndBot {
 public:
  // Real seconds between two clicks, about a person's pace.
  static constexpr double kClickPause = 0.4;

  // The button clicked last ("" before the first).
  std::string_view lastClicked() const { return lastClicked_; }

  // Clicks what this moment asks for, at most once per kClickPause of real time. `unscaledTime`
  // runs while the game is frozen, as a result panel freezes it. True when it clicked.
  bool Step(Scene& scene, double unscaledTime);
  void Reset() { nextClick_ = 0.0; }

 private:
  bool Click(Scene& scene, std::string_view name, double unscaledTime);

  double nextClick_ = 0.0;
  std::string_view lastClicked_;
};

}  // namespace fo
