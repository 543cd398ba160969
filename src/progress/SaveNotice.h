// The notice over every screen that tells the player when progress stops reaching the disk (a
// full disk, a save file that another game holds, one that is read-only or failing), and why.
// It is told once: for a few seconds of real time (so also while the game is frozen), from the
// moment saving stops until it has worked again and stopped once more, whichever scene is up.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/prefs/PreferenceStore.h"

namespace fo {

class Text;

class SaveNotice : public Component {
 public:
  FO_COMPONENT(SaveNotice)

  Ref<GameObject> box;  // shown while the notice is up; its title says progress is not saved
  Ref<Text> message;    // why, in a line under the title
  float shownSeconds = 6.0f;

  void Describe(Fields& fields) override;
  // One comparison a frame while there is nothing to tell.
  void OnUpdate() override;

  // Why progress is not saved, as the player reads it; empty for no trouble.
  static std::string_view TextFor(SaveTrouble trouble);
};

// Makes the progress classes known by name to scene data and automation scripts.
void RegisterProgressClasses();

}  // namespace fo
