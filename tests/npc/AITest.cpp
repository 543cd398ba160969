// The soldier's brain on its own: the route walked back and forth, the step-pacing toggle, a
// friend's orders and jokes, and a soldier off the navigation mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "npc/Npc.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/navigation/Navigation.h"
#include "platform/render/DebugDraw.h"

namespace fo {
namespace {

// Drives a single soldier's brain in a headless runtime, without the rest of a mission around it.
// Build makes a scene with a manager, a straight route and the soldier, and the tests then call
// the brain directly or let game time pass. Results are read from the brain's fields, its running
// routines, the play counts of the silent audio device, the log and the debug drawing. Both brain
// and route are null until Build has loaded the scene, so a test calls Build before it touches
// either.
struct Brain : ::testing::Test {
  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:"}};
  AI* brain = nullptr;
  WaypointSet* route = nullptr;

  // A soldier (shown or asleep) with a route of `waypoints` and the soldiers' voice; on open
  // ground when `ground`, else with no navigation mesh at all. `setUp` configures the brain
  // before it is shown.
  void Build(bool shown, int waypoints, bool ground = false,
             const std::function<void(AI&)>& setUp = {}) {
    Engine& engine = runtime.engine();
    if (ground) {
      std::string error;
      const NavBox yard{{0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}, 0.0f};
      // Baked before the scene is loaded, so the mesh is there when the soldier starts. A failed
      // assertion returns from Build alone, not from the test that called it.
      ASSERT_TRUE(runtime.engine().services().navigation->Bake({&yard, 1}, {}, error)) << error;
    }
    // Build's parameters are captured by copy, so the builder does not depend on their lifetime.
    engine.AddScene("brain", [=, this](Scene& scene) {
      GameObject& manager = scene.CreateObject("NPC Manager");
      manager.AddComponent<NpcDirectory>();
      manager.AddComponent<NpcGizmos>();
      GameObject& path = scene.CreateObject("Route");
      route = &path.AddComponent<WaypointSet>();
      // Waypoint n stands at x = 5(n - 1): the third, at index 2, is at x = 10.
      for (int i = 0; i < waypoints; ++i)
        path.AddChild("Waypoint " + std::to_string(i + 1))
            .transform()
            .setPosition({i * 5.0f, 0, 0});
      route->CollectChildren();
      GameObject& soldier = scene.CreateObject("Soldier");
      soldier.SetActive(shown);
      soldier.AddComponent<NavAgent>();
      brain = &soldier.AddComponent<AI>();
      brain->waypointSet = route;
      const SoldierSounds sounds = MakeSoldierSounds();
      // Both follow fields get the same clip, and so do both stay fields, so a test can count one
      // clip name whichever field the brain plays from.
      brain->followFx1 = brain->followFx2 = sounds.follow1;
      brain->stayFx1 = brain->stayFx2 = sounds.stay1;
      brain->jokeFx = sounds.joke1;
      brain->footSteps = sounds.footSteps;
      // Runs last so that a test's settings override those above; an empty function is skipped.
      if (setUp) setUp(*brain);
    });
    engine.LoadScene(engine.FindScene("brain"));
    // One frame runs before Build returns, so tests can look at once for what a soldier does in
    // its first frame, such as starting a patrol or logging a missing mesh.
    engine.RunFrame();
  }
  void Seconds(double seconds) { runtime.RunFor(seconds); }
  std::size_t LogLines(std::string_view text) {
    const auto lines = runtime.engine().log().Lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
      return l.find(text) != std::string::npos;
    }));
  }
  // Compares object identity, not position. A placement that is not on the route gives -1, which
  // matches no expected visit.
  int Index(const Placement& waypoint) const {
    for (std::size_t i = 0; i < route->count(); ++i) {
      if (waypoint.gameObject() == route->waypoints[i].get()) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST_F(Brain, WalksItsRouteBackAndForth) {
  Build(false, 4);
  struct Walk {
    int first;
    std::vector<int> visits;
  };
  const Walk walks[] = {
      {0, {0, 1, 2, 3, 2, 1, 0, 1, 2}},
      {2, {2, 3, 2, 1, 0, 1}},
  };
  for (const Walk& walk : walks) {
    // The direction is kept in the brain between picks, so it is reset or the second walk would
    // depend on how the first one ended.
    brain->countBackwards = false;
    Placement at = route->waypoints[static_cast<std::size_t>(walk.first)].get();
    std::vector<int> visits{walk.first};
    while (visits.size() < walk.visits.size()) {
      at = brain->PickNextWaypoint(at, Index(at));
      visits.push_back(Index(at));
    }
    EXPECT_EQ(visits, walk.visits) << "from " << walk.first;
  }
}

TEST_F(Brain, StepPacingIsQuickOnlyBetweenTheFirstTwoInitialisations) {
  Build(false, 1);
  // Not a plain alternation: the first call sets the flag, the second clears it and later calls
  // leave it cleared.
  const bool expected[] = {true, false, false, false};
  for (bool quick : expected) {
    brain->InitializeAnim();
    EXPECT_EQ(brain->animInit, quick);
    EXPECT_TRUE(brain->animInitialized);
  }
}

TEST_F(Brain, AFriendTakesOneOrderPerHalfSecond) {
  Build(true, 1);
  brain->factionNum = 1;
  brain->followOnUse = true;
  const SilentAudioDevice& audio = runtime.audio();
  Seconds(1.0);
  brain->CommandNPC();
  EXPECT_TRUE(brain->followPlayer) << "the first use is a follow order";
  EXPECT_EQ(audio.playCount("SoldierFollow1"), 1u);
  Seconds(0.2);
  brain->CommandNPC();
  EXPECT_TRUE(brain->followPlayer) << "a second use within half a second gives no order";
  // Now 0.6 s after the follow order but only 0.4 s after the refused use. The order is taken, so
  // the half second counts from the last accepted order and a refused use does not extend it.
  Seconds(0.4);
  brain->CommandNPC();
  EXPECT_FALSE(brain->followPlayer) << "then a stay order";
  EXPECT_EQ(audio.playCount("SoldierStay1"), 1u);

  brain->factionNum = 2;
  // Waits well past the half second, so the gate cannot be what stops the order. An accepted one
  // would have turned followPlayer back to true.
  Seconds(1.0);
  brain->CommandNPC();
  EXPECT_FALSE(brain->followPlayer) << "an enemy takes no orders";
}

TEST_F(Brain, AFriendJokesOnThe34thQuickUseInARow) {
  Build(true, 1);
  brain->factionNum = 1;
  brain->followOnUse = true;
  Seconds(1.0);
  for (int use = 1; use <= 34; ++use) {
    brain->CommandNPC();
    EXPECT_EQ(runtime.audio().playCount("SoldierJoke1"), use == 34 ? 1u : 0u) << "use " << use;
    Seconds(0.1);
  }
  EXPECT_EQ(brain->jokeCount, 0);
  // Adds both kinds of line, because the order after the joke may be either one.
  auto order_lines = [this] {
    return runtime.audio().playCount("SoldierFollow1") + runtime.audio().playCount("SoldierStay1");
  };
  Seconds(0.5);  // past the order gate, within the joke
  // Remembered rather than assumed, since some of the uses in the loop were orders too and flipped
  // it.
  const bool following = brain->followPlayer;
  const std::size_t lines = order_lines();
  brain->CommandNPC();
  EXPECT_NE(brain->followPlayer, following) << "the order is taken";
  EXPECT_EQ(order_lines(), lines) << "but not said over the joke";
}

TEST_F(Brain, APatrollerSetsOffForTheWaypointItStartsWithWhichBecomesItsPost) {
  // firstWaypoint counts from 1, so 3 means index 2, the waypoint at x = 10.
  Build(true, 4, true, [](AI& soldier) { soldier.firstWaypoint = 3; });
  EXPECT_TRUE(brain->IsRoutineRunning("Patrol"));
  EXPECT_EQ(brain->curWayPoint.gameObject(), route->waypoints[2].get());
  EXPECT_EQ(brain->startPosition, Vec3(10.0f, 0.0f, 0.0f));
  Seconds(3.0);
  // The soldier begins 10 units away at the origin, so being within 8 proves that it has set off
  // without fixing its speed.
  EXPECT_LT(glm::distance(brain->transform().position(), Vec3(10.0f, 0.0f, 0.0f)), 8.0f);
}

TEST_F(Brain, AWalkerStepsAtItsPaceAndAStandingSoldierNotAtAll) {
  Build(true, 2, true, [](AI& soldier) {
    soldier.walkStepTime = 0.5f;
    soldier.firstWaypoint = 2;
  });
  auto steps = [this] {
    // Sums the three step clips, so it does not matter which of them is played for a given step.
    std::size_t played = 0;
    for (const char* clip : {"SoldierStep1", "SoldierStep2", "SoldierStep3"})
      played += runtime.audio().playCount(clip);
    return played;
  };
  Seconds(1.0);  // on its way
  const std::size_t before = steps();
  Seconds(3.0);
  // 3 s at 0.5 s a step gives 6, and the margin of one allows for where the window falls between
  // steps.
  EXPECT_NEAR(static_cast<double>(steps() - before), 6.0, 1.0) << "one every half second";
  brain->standWatch = true;
  // Makes its present place its post, so it has nowhere to walk back to once it stands watch.
  brain->startPosition = brain->transform().position();
  brain->SpawnNPC();  // a sentry where it stands
  Seconds(1.0);
  const std::size_t standing = steps();
  Seconds(3.0);
  EXPECT_EQ(steps(), standing);
}

TEST_F(Brain, WithNoChanceToStayItLeavesTheLevelAtItsStart) {
  // Becomes empty when the object is destroyed, which the plain brain pointer cannot show; that
  // pointer must not be used in this test after Build.
  Ref<GameObject> soldier;
  Build(true, 1, true, [&](AI& made) {
    made.randomSpawnChance = 0.0f;
    soldier = &made.gameObject();
  });
  EXPECT_FALSE(soldier) << "removed in its first frame";
}

TEST_F(Brain, OffTheMeshItSaysSoOncePerSpawnAndStaysInert) {
  Build(true, 3);  // no mesh was baked
  EXPECT_EQ(LogLines(AI::kNoNavMeshLine), 1u);
  Seconds(3.0);
  EXPECT_EQ(LogLines(AI::kNoNavMeshLine), 1u);
  for (const char* routine : {"StandWatch", "Patrol", "PlayFootSteps", "AttackTarget"})
    EXPECT_FALSE(brain->IsRoutineRunning(routine)) << routine;
  EXPECT_EQ(brain->transform().position(), Vec3(0.0f));
  // A second spawn logs the line again, while the three seconds above added none: the message
  // belongs to the spawn, not to the frame.
  brain->SpawnNPC();
  EXPECT_EQ(LogLines(AI::kNoNavMeshLine), 2u);
}

// Six spheres (its place, its eyes, where it last saw its target, its facing, its width on
// either side) and the sight line, and a line to its target's aim point when it has one.
TEST_F(Brain, ItsPerceptionOverlayIsDrawnOnlyWhenAskedFor) {
  Build(true, 1, true, [](AI& soldier) {
    soldier.eyeHeight = 1.6f;
    // Moved away from the origin, so that a sight line ending there is clearly told apart from the
    // soldier's own place.
    soldier.gameObject().transform().setPosition({5.0f, 0.0f, 5.0f});
  });
  constexpr std::size_t kSphere = 3 * DebugDraw::kSphereSegments;
  auto drawn = [this](bool overlay, bool gizmos) {
    DebugDraw::enabled = overlay;
    brain->drawDebugGizmos = gizmos;
    runtime.engine().RunFrame();
    // The switch is static and would carry over into other tests. The segments of the frame just
    // run can still be read after it is cleared.
    DebugDraw::enabled = false;
    return DebugDraw::Segments().size();
  };
  // The one extra segment is the sight line; with no target there is no line to an aim point.
  EXPECT_EQ(drawn(true, true), 6 * kSphere + 1);
  bool to_origin = false;
  for (const DebugSegment& segment : DebugDraw::Segments()) {
    const Vec3 eye = brain->transform().position() + Vec3(0.0f, 1.6f, 0.0f);
    if (glm::distance(segment.from, eye) < 0.05f && segment.to == Vec3(0.0f)) to_origin = true;
  }
  EXPECT_TRUE(to_origin) << "a soldier that has never seen a target looks to the world's origin";
  EXPECT_EQ(drawn(true, false), 0u) << "not for a soldier without gizmos";
  EXPECT_EQ(drawn(false, true), 0u) << "never in play";
}

}  // namespace
}  // namespace fo
