// The mission director: what the start of a mission sets up, when each panel is shown, what a
// win unlocks, and which panel wins when both ends of a mission are under way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mission_play/MissionFixture.h"

namespace fo {
namespace {

using LevelManagerTest = testing::MissionFixture;

// 1.2 s at 60 frames a second, counted from the first frame after the kill or the death: the
// frame that sees it starts the wait, and the panel shows in the frame after these.
constexpr int kPanelFrames = 72;

// Positions and directions pass through floating-point rotations, so they are compared within a
// small distance. Comparing forward vectors also avoids the two quaternions that stand for one
// rotation.
bool Near(const Vec3& a, const Vec3& b) {
  return glm::length(a - b) < 1e-4f;
}

TEST_F(LevelManagerTest, TheStartPlacesThePlayerAndWakesOnlyTheMissionsEnemies) {
  Start(2);
  // Mission 2's spawn point stands at x = -5 * 2 with a turn of 30 * 2 = 60 degrees. The values
  // differ per mission, so a neighbour's point would be noticed.
  EXPECT_TRUE(Near(director->player->transform().position(), {-10.0f, 0.0f, 7.0f}));
  EXPECT_TRUE(Near(Forward(look->transform().rotation()), Forward(Euler(0.0f, 60.0f, 0.0f))))
      << "the view faces the spawn point's way";
  ASSERT_EQ(enemies().size(), 5u);
  for (std::size_t k = 0; k < enemies().size(); ++k) {
    EXPECT_TRUE(enemies()[k]->activeSelf());
    // The fixture leaves the enemies at their default place, so these positions can only come from
    // the routes: x = 10 * 2, and z from 0 to 12 in steps of 3.
    EXPECT_TRUE(Near(enemies()[k]->transform().position(), {20.0f, 0.0f, 3.0f * k}))
        << "at the first waypoint of its route";
  }
  for (GameObject* group : {director->EnemyGroup(1), director->EnemyGroup(3)}) {
    for (std::size_t k = 0; k < group->childCount(); ++k)
      EXPECT_FALSE(group->child(k)->activeSelf());
  }
  // The fixture sets the counter to 7 beforehand, so zero proves a reset.
  EXPECT_EQ(LevelManager::headshotsCounter, 0);
}

TEST_F(LevelManagerTest, EachSoldierWearsOneOfTheFirstFiveUniforms) {
  Start(2);
  for (const auto& enemy : enemies()) {
    // The second child of the model holds the body parts. Parts 0 and 1, head and hands, keep the
    // skin material; from part 2 on, all must share one uniform.
    GameObject& node = *enemy->child(0)->child(1);
    EXPECT_EQ(node.child(0)->GetComponent<SkinnedMeshRenderer>()->material, skin);
    EXPECT_EQ(node.child(1)->GetComponent<SkinnedMeshRenderer>()->material, skin);
    const auto uniform = node.child(2)->GetComponent<SkinnedMeshRenderer>()->material;
    const auto position = std::find(uniforms.begin(), uniforms.end(), uniform);
    // A material that is no uniform at all fails here too: the search then ends at index 6, the
    // size of the list.
    EXPECT_LT(position - uniforms.begin(), 5) << "only the first five are ever used";
    for (std::size_t part = 3; part < node.childCount(); ++part)
      EXPECT_EQ(node.child(part)->GetComponent<SkinnedMeshRenderer>()->material, uniform);
  }
}

TEST_F(LevelManagerTest, TheStartSoundPlaysAfterOneAndAHalfSecondsWhenSoundIsOn) {
  Start(1);
  // The wait is 90 frames. With the one frame that Start runs, this makes 89, and the two frames
  // below reach 91.
  Frames(88);
  EXPECT_EQ(runtime.audio().playCount("MissionStart"), 0u);
  Frames(2);
  EXPECT_EQ(runtime.audio().playCount("MissionStart"), 1u);

  progress.SetSound(Progress::kOff);
  Start(1);
  Frames(120);
  // The count belongs to the runtime and carries over from the first start, so silence reads as an
  // unchanged 1, not as 0.
  EXPECT_EQ(runtime.audio().playCount("MissionStart"), 1u);
}

TEST_F(LevelManagerTest, SuccessComesOnePointTwoSecondsAfterTheLastKillAndUnlocks) {
  progress.SetUnlockedLevels(1);
  Start(1);
  Kill(0);
  Kill(1);
  Frames(kPanelFrames);
  EXPECT_FALSE(SuccessShown());
  // The next mission opens together with the panel, not at the last kill.
  EXPECT_EQ(progress.UnlockedLevels(), 1);
  Frames(1);
  EXPECT_TRUE(SuccessShown());
  EXPECT_TRUE(director->ms);
  EXPECT_EQ(progress.UnlockedLevels(), 2);
}

TEST_F(LevelManagerTest, APauseDelaysThePanelByItsLength) {
  Start(1);
  Kill(0);
  Kill(1);
  Frames(30);
  runtime.engine().setTimeScale(0.0f);
  // Ten seconds of frozen frames, far more than the wait itself; a wait that ignored the time
  // scale would end here.
  Frames(600);
  EXPECT_FALSE(SuccessShown());
  runtime.engine().setTimeScale(1.0f);  // what the pause panel's "Resume" does
  // The 30 frames before the freeze still count, so 42 remain, and the panel follows one frame
  // later.
  Frames(kPanelFrames - 30);
  EXPECT_FALSE(SuccessShown());
  Frames(1);
  EXPECT_TRUE(SuccessShown());
}

TEST_F(LevelManagerTest, AGroupWithoutEnemiesIsWonAtOnce) {
  Start(3);
  EXPECT_EQ(ui->targets->text, "0/0");
  // One frame fewer than after a kill, because the frame inside Start already saw the empty group
  // and began the wait.
  Frames(kPanelFrames - 1);
  EXPECT_FALSE(SuccessShown());
  Frames(1);
  EXPECT_TRUE(SuccessShown());
}

TEST_F(LevelManagerTest, TimeRunningOutFailsInTheSameFrame) {
  Start(1);
  OneSecondLeft();
  Frames(59);
  // The label still shows the mission's start time, as changing the fields does not redraw it; the
  // step in the next frame does.
  EXPECT_EQ(ui->time->text, "2:00");
  Frames(1);
  EXPECT_EQ(ui->time->text, "0:00");
  EXPECT_TRUE(FailShown());
  EXPECT_TRUE(director->mf);
}

TEST_F(LevelManagerTest, DeathFailsOnePointTwoSecondsLater) {
  Start(1);
  vitals->ApplyDamage(100.0f);
  Frames(kPanelFrames);
  EXPECT_FALSE(FailShown());
  Frames(1);
  EXPECT_TRUE(FailShown());
  EXPECT_FALSE(SuccessShown());
}

// When both ends are under way, the first end condition to occur decides; the same frame goes
// to the player.
TEST_F(LevelManagerTest, TheFirstEndToOccurDecides) {
  struct Case {
    const char* what;
    // Takes the fixture as an argument, so the lambdas capture nothing and each case acts on the
    // scene that was started just before it.
    std::function<void(LevelManagerTest&)> play;
    bool success;
  };
  const Case cases[] = {
      {"the last kill, then the player dies before the success panel",
       [](LevelManagerTest& t) {
         t.Kill(0);
         t.Kill(1);
         t.Frames(30);
         t.vitals->ApplyDamage(100.0f);
       },
       true},
      {"the player dies, then the last kill before the fail panel",
       [](LevelManagerTest& t) {
         t.vitals->ApplyDamage(100.0f);
         t.Frames(30);
         t.Kill(0);
         t.Kill(1);
       },
       false},
      {"the last kill and the death in one frame",
       [](LevelManagerTest& t) {
         t.Kill(0);
         t.Kill(1);
         t.vitals->ApplyDamage(100.0f);
       },
       true},
      {"the last kill, then the countdown runs out before the success panel",
       [](LevelManagerTest& t) {
         t.Kill(0);
         t.Kill(1);
         // The countdown ends after 60 frames, before the success panel is due after 72. Although
         // running out of time fails a mission at once, the win that is already under way must
         // hold.
         t.OneSecondLeft();
       },
       true},
      {"the player dies, then the countdown runs out",
       [](LevelManagerTest& t) {
         t.vitals->ApplyDamage(100.0f);
         t.OneSecondLeft();
       },
       false},
  };
  for (const Case& c : cases) {
    Start(1);
    c.play(*this);
    // Outlasts every case: the latest ending begins at frame 30 and needs about 73 more. Both
    // panels are then checked, so showing the two together fails as well.
    Frames(200);
    EXPECT_EQ(SuccessShown(), c.success) << c.what;
    EXPECT_EQ(FailShown(), !c.success) << c.what;
  }
}

TEST_F(LevelManagerTest, EveryStartResetsTheHeadshotsAndTheFlags) {
  Start(1);
  Kill(0);
  Kill(1);
  // The counter is static and outlives the scene, so only the start itself can clear it.
  LevelManager::headshotsCounter = 2;
  Frames(kPanelFrames + 1);
  ASSERT_TRUE(director->ms);
  Start(1);  // a replay
  EXPECT_EQ(LevelManager::headshotsCounter, 0);
  EXPECT_FALSE(director->ms);
  EXPECT_FALSE(SuccessShown());
  EXPECT_EQ(ui->targets->text, "0/2");
}

}  // namespace
}  // namespace fo
