// A fight allocates nothing once it is under way: mission 30's soldiers seeing, hearing, chasing,
// turning and shooting at the player (invulnerable) and his two friends shooting back.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "app/LevelData.h"
#include "npc/Npc.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/ui/AllocationCounter.h"

namespace fo {
namespace {

TEST(Fight, AllocatesNothingOnceUnderWay) {
  ASSERT_EQ(LoadMissionMap(), "");
  RegisterGameClasses();
  HeadlessRuntime runtime(RuntimeOptions{.prefsPath = ":memory:"});
  AddGameScenes(runtime.engine());
  ChooseMission(30, runtime.prefs());
  PlayerVitals::invulnerable = true;
  runtime.engine().LoadScene(runtime.engine().FindScene("mission"));
  runtime.engine().RunFrame();
  const Vec3 among = MissionMap().groups[29].enemies[0].route[0] + Vec3(0.0f, 0.0f, 6.0f);
  runtime.engine().scene()->FindComponent<PlayerMotor>()->Place(among);
  runtime.RunFor(20.0);  // every sound has played, every pool has grown to the fight's needs
  long rounds_before = 0;
  for (const NpcWeapon* gun : runtime.engine().scene()->FindComponents<NpcWeapon>())
    rounds_before += gun->roundsFired;
  testing::AllocationScope scope;
  runtime.RunFor(10.0);
  const std::size_t allocations = scope.count();
  PlayerVitals::invulnerable = false;
  long rounds = 0;
  for (const NpcWeapon* gun : runtime.engine().scene()->FindComponents<NpcWeapon>())
    rounds += gun->roundsFired;
  EXPECT_GT(rounds - rounds_before, 50) << "the fight went on";
  EXPECT_EQ(allocations, 0u) << "ten seconds of fighting";
}

}  // namespace
}  // namespace fo
