// The arsenal's weapon switch from the player's next-weapon input: once per press however long
// it is held, round the carried weapons only, and not while the game is frozen.
#include <gtest/gtest.h>

#include "platform/kit/Kit.h"
#include "platform/kit/KitTestSupport.h"

namespace fo {
namespace {

struct ArsenalSwitch : ::testing::Test {
  testing::KitRun run;
  PlayerArsenal* arsenal = nullptr;
  bool next = false;  // the on-screen control's flag

  ArsenalSwitch() {
    run.Load([this](Scene& scene) {
      GameObject& player = scene.CreateObject("Player");
      auto& input = player.AddComponent<InputState>();
      input.touchFlags.nextWeapon = &next;
      arsenal = &testing::AddSixFirearms(player.AddChild("Weapons"), {2, 4, 5});
      arsenal->inputState = input;
      arsenal->startingWeapon = 4;
    });
    run.Frames(1);
  }
  void Hold(int frames) {
    next = true;
    run.Frames(frames);
    next = false;
    run.Frames(1);
  }
};

TEST_F(ArsenalSwitch, EachPressTakesTheNextCarriedWeaponOnce) {
  ASSERT_EQ(arsenal->currentWeapon, 4);
  Hold(30);
  EXPECT_EQ(arsenal->currentWeapon, 5) << "a held press switches once";
  Hold(1);
  EXPECT_EQ(arsenal->currentWeapon, 2) << "round to the first carried";
  EXPECT_TRUE(arsenal->weapons[1]->gameObject().activeSelf());
  EXPECT_FALSE(arsenal->weapons[4]->gameObject().activeSelf());
}

TEST_F(ArsenalSwitch, APressWhileFrozenSwitchesNothing) {
  run.engine().setTimeScale(0.0f);
  Hold(5);
  EXPECT_EQ(arsenal->currentWeapon, 4);
  next = true;
  run.Frames(1);
  run.engine().setTimeScale(1.0f);
  run.Frames(3);
  EXPECT_EQ(arsenal->currentWeapon, 4) << "a press held since the freeze is not a new one";
}

}  // namespace
}  // namespace fo
