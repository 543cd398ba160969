// A firearm's melee strike (one swing for two messages close together) and automatic fire (what
// lies first under the aim decides, and nothing within reach leaves the verdict as it was).
#include <gtest/gtest.h>

#include "platform/animation/ModelAnimation.h"
#include "platform/audio/Audio.h"
#include "platform/kit/Kit.h"
#include "platform/kit2/Kit2TestSupport.h"
#include "platform/math/Math.h"
#include "platform/ui/AllocationCounter.h"
#include "player_view/AutoFireHandler.h"
#include "player_view/meleeWeapon.h"

namespace fo {
namespace {

using testing::CombatWorld;

// Against a 0.5 s clip the messages come at 0, 0.1 and 0.7 s. The second falls inside the swing
// and is dropped, not queued; the third starts a new one.
TEST(meleeWeapon, TwoMessagesATenthApartMakeOneSwingAndOneStrike) {
  CombatWorld world;
  GameObject& firearm = world.scene().CreateObject("Rifle");
  firearm.SetActive(false);
  auto& handler = firearm.AddComponent<WeaponHandler>();
  auto& striker = firearm.AddChild("Striker").AddComponent<HitScanner>();
  GameObject& object = firearm.AddChild("Melee");
  object.AddComponent<ModelAnimation>().AddClip({"Stroke", 0.5f, {{0.0f, Vec3(0.0f), Vec3(0.0f)}}});
  auto& melee = object.AddComponent<meleeWeapon>();
  melee.myAudioSource = &object.AddComponent<AudioSource>();
  melee.attackSound = MakeClip("Swing", 0.3f);
  melee.attackAnims = {"Stroke"};
  melee.rayfirer = &striker.gameObject();
  firearm.SetActive(true);
  world.Frames(1);

  object.BroadcastMessage("melee");
  EXPECT_TRUE(handler.meleeActive) << "the firearm strikes in melee";
  world.Seconds(0.1);
  object.BroadcastMessage("melee");
  // 0.4 s after the first message: late enough for the strike, yet still inside the swing.
  world.Seconds(0.3);
  EXPECT_EQ(melee.swings, 1);
  EXPECT_EQ(striker.strikes, 1) << "the strike came firedelay after the swing began";
  world.Seconds(0.3);
  EXPECT_FALSE(handler.meleeActive);
  object.BroadcastMessage("melee");
  // Read without running a frame, since the message starts the swing during the call itself.
  EXPECT_EQ(melee.swings, 2) << "once the swing is over the next one goes";
}

// The eye at height 1.6 is what aims, looking along +z until Face turns it. Each box is placed on
// the ray's path, and its layer decides the verdict.
struct AutoFire : ::testing::Test {
  CombatWorld world;
  GameObject* eye = nullptr;
  AutoFireHandler* handler = nullptr;

  AutoFire() {
    GameObject& player = world.scene().CreateObject("Player");
    player.SetActive(false);
    eye = &player.AddChild("Eye");
    eye->transform().setPosition({0.0f, 1.6f, 0.0f});
    auto& weapon = player.AddChild("Rifle").AddComponent<WeaponHandler>();
    weapon.eye = eye;
    handler = &player.AddComponent<AutoFireHandler>();
    handler->playerNode = eye;
    handler->weaponHandler = weapon;
    player.SetActive(true);
  }
  void Face(float yaw) { eye->transform().setRotation(Euler(0.0f, yaw, 0.0f)); }
  // Centred at the eye's height so that a level ray meets it. Boxes made without the layer
  // argument serve as obstacles.
  GameObject& Enemy(float z) {
    return world.Box({0.0f, 1.6f, z}, {0.6f, 1.8f, 0.6f}, "Enemy", AutoFireHandler::kTargetLayer);
  }
};

TEST_F(AutoFire, ItFiresWhileATargetIsUnderTheAimAndHoldsWhenNothingIsHit) {
  Enemy(20.0f);
  world.Frames(1);
  EXPECT_TRUE(handler->autoFire);
  // A yaw of 90 degrees aims along +x, away from the enemy on the z axis.
  Face(90.0f);  // open sky: nothing within 500 units
  world.Frames(3);
  EXPECT_TRUE(handler->autoFire) << "a ray that hits nothing leaves it as it was";
  world.Box({30.0f, 1.6f, 0.0f}, {1.0f, 4.0f, 4.0f}, "Wall");
  world.Frames(1);
  EXPECT_FALSE(handler->autoFire) << "something on another layer";
}

TEST_F(AutoFire, AWallBeforeTheEnemyOrAnEnemyOutOfReachFiresNothing) {
  Enemy(20.0f);
  world.Box({0.0f, 1.6f, 10.0f}, {4.0f, 4.0f, 0.5f}, "Wall");
  world.Frames(1);
  EXPECT_FALSE(handler->autoFire);
  Face(180.0f);
  // The nearest face is at 509.7, beyond the reach of 500. The verdict was already false, and a
  // ray that hits nothing keeps it so.
  Enemy(-510.0f);
  world.Frames(1);
  EXPECT_FALSE(handler->autoFire);
}

// Ninety frames pass but the layer changes only three times: enemy, wall, then enemy again once
// the wall is gone. A line per frame would give ninety.
TEST_F(AutoFire, EachLayerHitIsLoggedOnceEachTimeItChanges) {
  Enemy(20.0f);
  world.Frames(30);
  GameObject& wall = world.Box({0.0f, 1.6f, 10.0f}, {4.0f, 4.0f, 0.5f}, "Wall");
  world.Frames(30);
  world.scene().Remove(wall);
  world.Frames(30);
  int lines = 0;
  for (const std::string& line : world.engine().log().Lines())
    lines += line.starts_with("autofire hit ");
  EXPECT_EQ(lines, 3);
  EXPECT_TRUE(world.engine().log().Contains("autofire hit 13"));
  EXPECT_TRUE(world.engine().log().Contains("autofire hit 0"));
}

TEST_F(AutoFire, SwingingTheAimBetweenATargetAndAWallAllocatesNothing) {
  Enemy(20.0f);
  world.Box({20.0f, 1.6f, 0.0f}, {1.0f, 4.0f, 4.0f}, "Wall");
  for (int i = 0; i < 10; ++i) {  // the log's first lines, and the world's first queries
    Face(i % 2 == 0 ? 0.0f : 90.0f);
    world.Frames(1);
  }
  // Counting starts here, after the warm-up has made the one-time allocations. The warm-up ended
  // on the wall, so the first measured frame, on the enemy, is already a change.
  const testing::AllocationScope scope;
  for (int i = 0; i < 60; ++i) {
    Face(i % 2 == 0 ? 0.0f : 90.0f);
    world.Frames(1);
  }
  EXPECT_EQ(scope.count(), 0u) << "sixty layer changes, each of them logged";
  // The last pass has i = 59, which is odd, so the aim ends on the wall.
  EXPECT_FALSE(handler->autoFire);
}

}  // namespace
}  // namespace fo
