// The mission scene as built from the shipped map, and the mission's automation commands on it:
// the layout the other parts find by name, each enemy's make-up, and what the commands do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/LevelData.h"
#include "app/MissionAutomation.h"
#include "app/MissionScene.h"
#include "mission_play/MissionPlay.h"
#include "npc/Npc.h"
#include "platform/animation/Animator.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/automation/Automation.h"
#include "platform/controls/Controls.h"
#include "platform/input/Input.h"
#include "platform/kit/Kit.h"
#include "platform/kit2/Kit2.h"
#include "platform/math/Math.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/AllocationCounter.h"
#include "platform/ui/Ui.h"
#include "player_view/CameraControl.h"
#include "player_view/knife.h"
#include "progress/Progress.h"

namespace fo {
namespace {

using ::testing::HasSubstr;

// The runner holds on to the engine and the output stream, so both are declared before it.
struct MissionScene : ::testing::Test {
  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:"}};
  std::ostringstream out;
  ScriptRunner runner{runtime.engine(), out};

  // Classes are registered and the map is loaded before a scene can be built, and the mission's
  // commands are added to the runner before any script is parsed.
  MissionScene() {
    RegisterKitClasses();
    RegisterControlClasses();
    RegisterMeshRendererClasses();
    RegisterMissionPlayClasses();
    RegisterUiClasses();
    EXPECT_EQ(LoadMissionMap(), "");
    runtime.engine().AddScene("mission", BuildMissionScene);
    RegisterMissionCommands(runner);
  }
  // The mission number is stored first because the scene reads it. No frame is run here: the
  // objects can be found at once, but the mission itself starts only with a frame, which the tests
  // run when they need it.
  void Start(int mission) {
    Progress(runtime.prefs()).SetLevelId(mission);
    runtime.engine().LoadScene(0);
  }
  Scene& scene() { return *runtime.engine().scene(); }
  // Exit code 2 is a script that could not be parsed, 1 a command or expectation that failed, and
  // 0 success. The message is the reason in both failing cases.
  ScriptOutcome Play(const std::string& text) {
    ScriptError error;
    auto script = ParseScript(text, "t.script", runner.Context(), error);
    if (!script) return {2, error.Message()};
    return runner.Run(*script);
  }
  // Walks in a circle holding Fire1: `warm` frames, then the allocations of 300 more.
  std::size_t AllocationsFiringInACircle(int warm) {
    Input& input = runtime.input();
    input.SetAxis("Vertical", 1.0f);
    input.SetAxis("Horizontal", 0.3f);
    input.SetAxis("TPadHor", 2.0f);
    input.SetButton("Fire1", true);
    for (int i = 0; i < warm; ++i)
      runtime.engine().RunFrame();
    // Opened after the warm frames, so their allocations don't count.
    testing::AllocationScope scope;
    for (int i = 0; i < 300; ++i)
      runtime.engine().RunFrame();
    // Read before the controls are let go, so that resetting them is not part of the measurement.
    const std::size_t allocations = scope.count();
    input.SetButton("Fire1", false);
    input.SetAxis("Vertical", 0.0f);
    input.SetAxis("Horizontal", 0.0f);
    input.SetAxis("TPadHor", 0.0f);
    return allocations;
  }
  // Numbered from 0 as in the scripts, where npc:0 is the first enemy. Valid only once the mission
  // has started and for a k below the number of its enemies.
  GameObject& Enemy(int k) {
    return *scene().FindComponent<LevelManager>()->missionEnemies()[static_cast<std::size_t>(k)];
  }
};

TEST_F(MissionScene, TheObjectsOthersFindByName) {
  Start(1);
  for (const char* name : {"MainPanel", "MiniMapCircle", "Fire", "Zoom", "Weapon", "Jump", "Crouch",
                           "Sprint", "LookPad", "Pause", "PausePanel", "MissionSuccess",
                           "MissionFail", "NPC Manager", "PlayerPoints"}) {
    EXPECT_NE(scene().Find(name), nullptr) << name;
  }
  // Find also returns objects that are switched off, so being found and being hidden are checked
  // separately.
  for (const char* hidden : {"PausePanel", "MissionSuccess", "MissionFail"})
    EXPECT_FALSE(scene().Find(hidden)->activeSelf()) << hidden;
  // The label in the panel and the one the GameUI writes to must be the same object, or the count
  // on screen would never change.
  EXPECT_EQ(scene().Find("MainPanel")->FindChild("Targets")->GetComponent<Text>(),
            scene().FindComponent<GameUI>()->targets.get());
  const auto* director = scene().FindComponent<LevelManager>();
  EXPECT_EQ(director->gameObject().childCount(), 30u);
  EXPECT_EQ(director->playerPoints->childCount(), 30u);
  EXPECT_GE(director->soldierMaterials.size(), 5u);
}

TEST_F(MissionScene, EveryEnemyIsAHittableBodyOnTheAutoFireLayer) {
  Start(1);
  const auto* director = scene().FindComponent<LevelManager>();
  for (std::size_t m = 0; m < 30; ++m) {
    const GameObject& group = *director->gameObject().child(m);
    ASSERT_GT(group.childCount(), 0u);
    for (std::size_t k = 0; k < group.childCount(); ++k) {
      const GameObject& enemy = *group.child(k);
      EXPECT_FALSE(enemy.activeSelf()) << "asleep until the director wakes its mission";
      EXPECT_EQ(enemy.layer(), 13);
      EXPECT_NE(enemy.GetComponent<CharacterHealth>(), nullptr);
      const auto* brain = enemy.GetComponent<AI>();
      ASSERT_NE(brain, nullptr);
      EXPECT_GE(brain->waypointSet->count(), 1u);
      EXPECT_NE(brain->factionNum, 1) << "the map's settings went into the brain";
      // The argument takes in inactive objects, which is needed here because every enemy is still
      // asleep.
      const auto zones = enemy.GetComponentsInChildren<HitZone>(true);
      ASSERT_EQ(zones.size(), 2u);
      // With exactly two zones, unequal answers mean that one is the head and the other is not, in
      // whichever order they come.
      EXPECT_NE(zones[0]->isHead(), zones[1]->isHead()) << "one body, one head";
      for (const HitZone* zone : zones)
        EXPECT_EQ(zone->gameObject().layer(), 13);
      // This relies on the order in which the figure is put together: the first two children of
      // the node are passed over, and from index 2 on each one must be a skinned piece.
      const GameObject& node = *enemy.child(0)->child(1);
      ASSERT_GE(node.childCount(), 3u);
      for (std::size_t part = 2; part < node.childCount(); ++part)
        EXPECT_NE(node.child(part)->GetComponent<SkinnedMeshRenderer>(), nullptr);
    }
  }
}

// Where a piece of the figure is drawn: its bone's placement carries it.
Vec3 DrawnAt(const GameObject& enemy, const char* piece) {
  const GameObject& drawn = *enemy.child(0)->FindChild("Body")->FindChild(piece);
  return drawn.GetComponent<SkinnedMeshRenderer>()->bone->transform().TransformPoint(
      drawn.transform().localPosition());
}

// The zone a round flying level at `point` from `distance` in front of the enemy lands on.
std::string ZoneHitAt(const Scene& scene, const GameObject& enemy, const Vec3& point,
                      float distance) {
  const Vec3 ahead = enemy.transform().forward();
  RayHit hit;
  // The ray starts in front of the enemy and runs back towards him, ending one unit behind the
  // point: from 6 away it is 7 long. Only layer 13 is asked, so a wall, which is on layer 0, can't
  // stop it.
  if (!scene.engine().services().physics->Raycast(point + ahead * distance, -ahead, distance + 1.0f,
                                                  &hit, LayerBit(13))) {
    return "nothing";
  }
  return hit.object->name();
}

TEST_F(MissionScene, ARoundAtTheDrawnHeadHitsTheHeadInEveryPose) {
  Start(1);
  // The player can't be hurt from here on, so the fight below lasts as long as the test needs.
  ASSERT_EQ(Play("god on\nwait 1.5").exitCode, 0);
  const GameObject& enemy = Enemy(0);
  EXPECT_EQ(ZoneHitAt(scene(), enemy, DrawnAt(enemy, "Head"), 6.0f), "HeadZone");
  EXPECT_EQ(ZoneHitAt(scene(), enemy, DrawnAt(enemy, "Jacket"), 6.0f), "BodyZone");

  // In a fight the figure shoulders its rifle and leans into the aim; the head zone goes along.
  ASSERT_EQ(Play("teleport-player near 0 10").exitCode, 0);
  const auto* animator = enemy.GetComponent<Animator>();
  int aiming_frames = 0;
  // The enemy takes up his aim in his own time, so all 300 frames are watched and only those with
  // AnimState 3 are measured. The count after the loop fails the test if there were none.
  for (int frame = 0; frame < 300; ++frame) {
    runtime.engine().RunFrame();
    if (animator->GetInteger("AnimState") != 3) continue;
    ++aiming_frames;
    const Vec3 head = DrawnAt(enemy, "Head");
    const Vec3 zone = enemy.FindChild("HeadZone")->transform().position();
    EXPECT_LT(glm::length(zone - head), 0.1f) << "frame " << frame;
  }
  EXPECT_GT(aiming_frames, 0) << "the enemy fought";
}

TEST_F(MissionScene, EveryLevelBoxCollidesWhereItIsDrawn) {
  Start(1);
  runtime.engine().RunFrame();
  const GameObject& level = *scene().Find("Level");
  // The objects are made in the order of the map's boxes, so one index serves both lists; the
  // sizes are compared before that is relied on.
  ASSERT_EQ(level.childCount(), MissionMap().boxes.size());
  for (std::size_t i = 0; i < level.childCount(); ++i) {
    const GameObject& object = *level.child(i);
    const LevelBox& box = MissionMap().boxes[i];
    const auto* collider = object.GetComponent<BoxCollider>();
    ASSERT_NE(collider, nullptr) << object.name();
    EXPECT_TRUE(collider->inWorld()) << object.name();
    EXPECT_EQ(object.layer(), 0) << object.name();  // what the enemies' sight stops at
    // The world's box of the turned box, as drawn.
    const float turn = glm::radians(box.yaw);
    const Vec3 half = box.size * 0.5f;
    // Half the size of the upright box that encloses the turned one. With half edges of 2 along x
    // and 1 along z, a turn of 90 degrees gives 1 along x and 2 along z. The height is unchanged
    // by a turn about the vertical.
    const Vec3 reach(std::abs(std::cos(turn)) * half.x + std::abs(std::sin(turn)) * half.z, half.y,
                     std::abs(std::sin(turn)) * half.x + std::abs(std::cos(turn)) * half.z);
    Vec3 min, max;
    collider->WorldBounds(min, max);
    EXPECT_LT(glm::length(min - (box.position - reach)), 1e-3f) << object.name();
    EXPECT_LT(glm::length(max - (box.position + reach)), 1e-3f) << object.name();
  }
}

TEST_F(MissionScene, CommandsBeforeTheMissionStartsSaySo) {
  Start(1);
  // No frame has run since the scene was loaded, so there is no mission to act on. Exit code 1
  // shows that the script was read correctly and failed while running.
  const ScriptOutcome early = Play("kill-enemies\n");
  EXPECT_EQ(early.exitCode, 1);
  EXPECT_THAT(early.message, HasSubstr("the mission has not started yet"));
}

TEST_F(MissionScene, HitsAndKillsGoThroughTheZones) {
  Start(2);
  // An enemy starts with 100 points: the body hit takes 30 and leaves 70, and the head hit of 10
  // counts threefold and leaves 40. Killing one takes the first who is alive, enemy 0, and killing
  // without a number takes the rest. The headshot counter stays at 0 because kills made by the
  // command are not head kills.
  const ScriptOutcome outcome = Play(R"(
frames 1
expect-text GameUI.targets 0/3
hit-enemy 1 body 30
expect npc:1.hitPoints 70
hit-enemy 1 head 10 from 20
expect npc:1.hitPoints 40
kill-enemies 1
expect npc:0.dead true
expect npc:1.dead false
expect-text GameUI.targets 1/3
kill-enemies
expect-text GameUI.targets 3/3
expect LevelManager.headshotsCounter 0
)");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
  // Asking for more kills than there are living enemies is an error and not a smaller kill.
  const ScriptOutcome none_left = Play("kill-enemies 1\n");
  EXPECT_EQ(none_left.exitCode, 1);
  EXPECT_THAT(none_left.message, HasSubstr("only 0 of the mission's enemies are alive"));
  const ScriptOutcome out_of_range = Play("hit-enemy 9 body 10\n");
  EXPECT_THAT(out_of_range.message, HasSubstr("the mission has 3 enemies, no enemy 9"));
  const ScriptOutcome no_field = Play("expect npc:0.waypointSets 1\n");
  EXPECT_THAT(no_field.message, HasSubstr("enemy 0 has no field waypointSets"));
}

TEST_F(MissionScene, ThePlayerCanBeMovedHurtAndTurned) {
  Start(1);
  // 100 less 12.5 is 87.5, which the display rounds to 88%. The 50 dealt under "god on" must leave
  // that figure alone. The frames in between let the label catch up with the player's health.
  const ScriptOutcome outcome = Play(R"(
frames 1
teleport-player 4 0 -6
damage-player 12.5
frames 1
expect-text GameUI.healthText 88%
god on
damage-player 50
frames 1
expect-text GameUI.healthText 88%
god off
aim-at 1 head
)");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
  auto* vitals = scene().FindComponent<PlayerVitals>();
  EXPECT_LT(glm::length(vitals->transform().position() - Vec3(4.0f, 0.0f, -6.0f)), 1e-4f);
  const auto* look = scene().FindComponent<LookController>();
  // Index 1 is the head because the body zone comes first among the children.
  const HitZone* head = Enemy(1).GetComponentsInChildren<HitZone>()[1];
  const Vec3 wanted = glm::normalize(head->transform().position() - look->transform().position());
  // A cosine above 0.9999 is an angle of less than one degree between the view and the line to the
  // head.
  EXPECT_GT(glm::dot(Forward(look->transform().rotation()), wanted), 0.9999f);
}

TEST_F(MissionScene, EnemiesAndThePlayerArePlacedAndTheViewTurnedByWorldAngles) {
  Start(1);
  // "near 1 -4" puts the player 4 units from the enemy on the low side of z, at 60 - 4 = 56,
  // looking at him along +z. A yaw of 270 looks along -x. A pitch of 30 points the camera down by
  // sin 30 = 0.5 and forward by cos 30 = 0.866, while the player's body stays level.
  const ScriptOutcome outcome = Play(R"(
frames 1
teleport-enemy 1 5 0 60
expect-near npc:1.position "5 0 60" 0.05
teleport-player near 1 -4
frames 1
expect-distance player npc:1 > 3.95
expect-distance player npc:1 < 4.05
expect-near player.position "5 0 56" 0.05
expect-near player.forward "0 0 1" 0.001
look 270 0
frames 1
expect-near player.forward "-1 0 0" 0.001
expect-near camera.forward "-1 0 0" 0.001
look 0 30
frames 1
expect-near camera.forward "0 -0.5 0.8660254" 0.001
expect-near player.forward "0 0 1" 0.001
)");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
}

// The rule counts a head kill from less than 15 units; a scripted hit "from 15" must stand 15
// away as the rule measures it, wherever the zone and the player are.
TEST_F(MissionScene, AHeadKillFromFifteenUnitsIsNoHeadshotFromJustUnderItIs) {
  // One distance is exactly on the limit and one just below it. Using every enemy of mission 30
  // tries the measurement from many places, so a rounding error in any of them changes the count.
  for (const char* distance : {"15", "14.999"}) {
    Start(30);
    ASSERT_EQ(Play("frames 2\n").exitCode, 0);  // a reload takes effect at the end of a frame
    const std::size_t enemies = scene().FindComponent<LevelManager>()->missionEnemies().size();
    ASSERT_GE(enemies, 15u);
    for (std::size_t k = 0; k < enemies; ++k) {
      // 1000 points kill with one hit, so each enemy adds one headshot or none.
      const ScriptOutcome hit =
          Play("hit-enemy " + std::to_string(k) + " head 1000 from " + distance + "\n");
      ASSERT_EQ(hit.exitCode, 0) << hit.message;
    }
    // The distance is compared as a std::string, since two character pointers would be compared by
    // address. The first pass must count none and the second all of them.
    EXPECT_EQ(static_cast<std::size_t>(LevelManager::headshotsCounter),
              distance == std::string("15") ? 0u : enemies)
        << "from " << distance;
  }
}

TEST_F(MissionScene, ThePointerIsTheMissionsUntilTheSceneIsLeft) {
  Start(1);
  runtime.engine().RunFrame();
  EXPECT_TRUE(runtime.app().pointerCaptureWanted());
  // An empty scene has nothing in it that asks for the pointer, so any capture still wanted would
  // be left over from the mission.
  runtime.engine().AddScene("after", [](Scene& next) { next.CreateObject("Empty"); });
  runtime.engine().LoadScene(runtime.engine().FindScene("after"));
  // The change of scene takes effect at the end of a frame, so the old one is gone only after
  // this.
  runtime.engine().RunFrame();
  EXPECT_FALSE(runtime.app().pointerCaptureWanted());
}

TEST_F(MissionScene, ARunningMissionAllocatesNothingFromFrameToFrame) {
  Start(1);
  runtime.engine().RunFrame();
  HitZone* body = Enemy(0).GetComponentsInChildren<HitZone>()[0];
  DamageHit hit;
  hit.damage = 10.0f;
  hit.fromPlayer = true;
  body->TakeHit(hit);  // warms the display's and the zones' storage
  for (int i = 0; i < 120; ++i)
    runtime.engine().RunFrame();
  testing::AllocationScope scope;
  for (int i = 0; i < 300; ++i) {
    // The kill falls inside the measured frames and leaves 200 more for its pop-up to play out.
    // The first hit took only 10 points, so this enemy was still alive.
    if (i == 100) {
      hit.damage = 1000.0f;
      body->TakeHit(hit);  // a kill: the counter, the pop-up and its routine
    }
    runtime.engine().RunFrame();
  }
  EXPECT_EQ(scope.count(), 0u) << "over five seconds of countdown, a kill and its pop-up";
  EXPECT_EQ(scene().FindComponent<GameUI>()->targets->text, "1/2");
}

TEST_F(MissionScene, WalkingTurningAndFiringAllocateNothingOnceWarm) {
  // Gives the player a firearm to fire, and has to come before the scene is built.
  Progress(runtime.prefs()).SetWeapon(1, Progress::kUnlocked);
  Start(1);
  runtime.engine().RunFrame();
  ASSERT_EQ(Play("teleport-player 10 0 65\nlook 90 0\n").exitCode, 0);
  // Through one magazine and its reload first.
  EXPECT_EQ(AllocationsFiringInACircle(240), 0u)
      << "five seconds of walking, turning, firing and reloading";
  const auto* weapon = scene().FindComponent<PlayerArsenal>()->CurrentWeapon();
  ASSERT_NE(weapon, nullptr);
  // Shows that the weapon really fired; without shots the count of 0 allocations would mean
  // nothing.
  EXPECT_GT(weapon->shotsFired, 40);
}

TEST_F(MissionScene, TheKnifeAndTheThirdPersonViewAllocateNothingOnceWarm) {
  Start(1);
  runtime.engine().RunFrame();
  ASSERT_EQ(Play("teleport-player 10 0 65\nlook 90 0\n").exitCode, 0);
  Input& input = runtime.input();
  input.SetButton("Switch Weapon", true);  // the knife comes after the one firearm carried
  input.SetButton("Camera Toggle", true);
  // One frame sees both buttons down and they are released after it, so the weapon and the view
  // are switched once and stay that way while the allocations are counted.
  runtime.engine().RunFrame();
  input.SetButton("Switch Weapon", false);
  input.SetButton("Camera Toggle", false);
  EXPECT_EQ(AllocationsFiringInACircle(120), 0u)
      << "five seconds of slashing and walking, seen from behind";
  // The last three checks confirm that the measured frames held what the test is about: a weapon
  // in hand, the view from behind and the knife in use.
  EXPECT_NE(scene().FindComponent<WeaponSwitcher>()->CurrentWeapon(), nullptr);
  EXPECT_TRUE(scene().FindComponent<CameraControl>()->thirdPersonActive);
  EXPECT_GT(scene().FindComponent<knife>()->slashes, 5);
}

TEST_F(MissionScene, TheMapsMeshReachesEveryWaypointFromItsMissionsSpawnAndIsKeptForAReplay) {
  Start(30);
  const NavigationWorld& navigation = runtime.navigation();
  ASSERT_TRUE(navigation.hasMesh());
  const LevelData& map = MissionMap();
  // One list serves all the path queries.
  std::vector<Vec3> corners;
  // Mission 30 is the one started, but the mesh covers the map all missions share, so every group
  // is tested from its own spawn point.
  for (std::size_t m = 0; m < map.groups.size(); ++m) {
    const Vec3& spawn = map.spawnPoints[m].position;
    for (const LevelEnemy& enemy : map.groups[m].enemies) {
      for (const Vec3& waypoint : enemy.route) {
        EXPECT_TRUE(navigation.CalculatePath(spawn, waypoint, corners))
            << "mission " << m + 1 << ", waypoint " << waypoint.x << " " << waypoint.z;
      }
    }
  }
  // Loads the same mission again, as a replay does. The frame that follows completes the reload,
  // and only then does the navigation tell whether it kept the earlier mesh.
  Start(30);
  runtime.engine().RunFrame();
  EXPECT_TRUE(navigation.lastBakeReused());
}

}  // namespace
}  // namespace fo
