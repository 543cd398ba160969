// The bot allocates nothing per frame once a mission is under way: looking, choosing, walking its
// routes, seeking cover and firing, with mission 30's soldiers about.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "app/LevelData.h"
#include "bot/BotDriver.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/ui/AllocationCounter.h"
#include "progress/Progress.h"

namespace fo {
namespace {

TEST(BotFrames, AllocateNothingOnceTheMissionIsUnderWay) {
  ASSERT_EQ(LoadMissionMap(), "");
  RegisterGameClasses();
  HeadlessRuntime runtime(RuntimeOptions{.prefsPath = ":memory:"});
  AddGameScenes(runtime.engine());
  Progress(runtime.prefs()).SetWeapon(1, Progress::kUnlocked);
  ChooseMission(30, runtime.prefs());
  BotDriver bot(runtime.engine());
  BotDriver::playOn = false;
  runtime.engine().LoadScene(runtime.engine().FindScene("mission"));
  bot.SetPlaying(true);
  runtime.RunFor(3.0);  // every route, sight and pool has had its first use
  ASSERT_TRUE(bot.mission().senses().missionRunning());
  const long shots_before =
      runtime.engine().scene()->FindComponent<WeaponHandler>(false)->shotsFired;
  testing::AllocationScope scope;
  runtime.RunFor(4.0);
  const std::size_t allocations = scope.count();
  const long shots = runtime.engine().scene()->FindComponent<WeaponHandler>(false)->shotsFired;
  BotDriver::playOn = true;
  EXPECT_GT(shots, shots_before) << "the bot fought meanwhile";
  EXPECT_EQ(allocations, 0u) << "four seconds of the bot's play";
}

}  // namespace
}  // namespace fo
