// The main menu's start steps in the real menu scene: time runs again, and after a won
// mission's "Next" the level selection opens at once, the flag cleared for the next return.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "mission_play/SuccessMenu.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"

namespace fo {
namespace {

struct MenuStart : ::testing::Test {
  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:"}};
  MenuStart() {
    RegisterGameClasses();
    AddGameScenes(runtime.engine());
  }
  ~MenuStart() override { SuccessMenu::showLevelSelection = false; }
  void LoadMenu() {
    runtime.engine().LoadScene(runtime.engine().FindScene("menu"));
    runtime.engine().RunFrame();
  }
  bool Shown(std::string_view name) {
    return runtime.engine().scene()->Find(name)->activeInHierarchy();
  }
};

TEST_F(MenuStart, AfterNextTheMenuOpensOnTheLevelSelectionOnce) {
  SuccessMenu::showLevelSelection = true;
  LoadMenu();
  EXPECT_TRUE(Shown("LevelSelection"));
  EXPECT_FALSE(Shown("Canvas")) << "the main menu";
  EXPECT_FALSE(SuccessMenu::showLevelSelection);
  runtime.engine().LoadScene(runtime.engine().FindScene("boot"));
  LoadMenu();
  EXPECT_TRUE(Shown("Canvas"));
  EXPECT_FALSE(Shown("LevelSelection"));
}

TEST_F(MenuStart, AMenuReachedWithTimeFrozenRunsAgain) {
  runtime.engine().setTimeScale(0.0f);
  LoadMenu();
  EXPECT_EQ(runtime.engine().timeScale(), 1.0f);
}

}  // namespace
}  // namespace fo
