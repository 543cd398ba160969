// The menu scene's frames allocate nothing once warm, whichever panel is shown: labels rewritten
// every frame, the music rule, the arrows, the promotion's cycling pictures.
#include <gtest/gtest.h>

#include <string>

#include "app/GameSetup.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/ui/AllocationCounter.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

struct MenuFrames : ::testing::Test {
  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:"}};

  MenuFrames() {
    RegisterGameClasses();
    AddGameScenes(runtime.engine());
    runtime.engine().LoadScene(runtime.engine().FindScene("menu"));
  }
  void Frames(double seconds) { runtime.RunFor(seconds); }
  void Click(std::string_view name) {
    Button* found = nullptr;
    runtime.engine().scene()->ForEachObject([&](GameObject& object) {
      if (object.name() == name && object.activeInHierarchy() && found == nullptr) {
        found = object.GetComponent<Button>();
      }
    });
    ASSERT_NE(found, nullptr) << name;
    found->Click();
  }
  std::size_t AllocationsOver(double seconds) {
    testing::AllocationScope scope;
    Frames(seconds);
    return scope.count();
  }
};

TEST_F(MenuFrames, NoPanelAllocatesPerFrameOnceWarm) {
  Frames(13.0);  // every promotion picture has been loaded once
  EXPECT_EQ(AllocationsOver(13.0), 0u) << "main menu";
  for (const char* panel : {"Setting", "Weapon", "Shop"}) {
    Click(panel);
    Frames(1.0);
    EXPECT_EQ(AllocationsOver(4.0), 0u) << panel;
    Click("Cross");
  }
  Click("Play");
  ASSERT_TRUE(runtime.engine().scene()->Find("LevelSelection")->activeInHierarchy());
  Frames(9.0);  // the objective is typed out (its label grows to its full length once)
  EXPECT_EQ(AllocationsOver(4.0), 0u) << "level selection";
  EXPECT_GT(runtime.engine().clock().frame, 40u * 60u);
}

}  // namespace
}  // namespace fo
