// The success panel of the mission scene. For now only the process-wide flag it shares with the
// menu scene: set by its "Next" before returning to the menu, read and cleared by the main menu,
// which then opens straight onto the level selection.
#pragma once

namespace fo {

class SuccessMenu {
 public:
  static inline bool showLevelSelection = false;
};

}  // namespace fo
