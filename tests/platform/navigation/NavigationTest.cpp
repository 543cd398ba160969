// The navigation world on a small yard, driven through real frames at 60 per second: paths,
// agents walking them in a crowd, sampling, and the kept mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/Core.h"
#include "platform/navigation/Navigation.h"
#include "platform/ui/AllocationCounter.h"

namespace fo {
namespace {

// A 30 x 30 m yard whose wall runs across the middle (z = 0) from the west edge to x = 9,
// leaving a gap of 6 m at the east end.
std::vector<NavBox> Yard() {
  // Each box is a centre and a size. The ground's top lies at y 0 and it reaches 15 m each way;
  // the wall's x runs from -3 - 12 = -15 to -3 + 12 = 9. Tests rely on the order: box 0 is the
  // ground, and box 1, the last, is the wall.
  return {{Vec3(0.0f, -0.5f, 0.0f), Vec3(30.0f, 1.0f, 30.0f)},
          {Vec3(-3.0f, 1.5f, 0.0f), Vec3(24.0f, 3.0f, 1.0f)}};
}

// Sums the straight pieces between neighbouring corners. An empty path or a single corner gives 0.
float PathLength(const std::vector<Vec3>& corners) {
  float length = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i)
    length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

// Ties one navigation world to one engine. A test fills boxes_ if it wants other ground, calls
// Load, gives orders through agents_ and lets time pass with Frames. GoogleTest builds a new
// fixture for each test, so no mesh, box list or time scale carries over from one test to the
// next.
class NavigationTest : public ::testing::Test {
 protected:
  NavigationTest() {
    engine_.services().navigation = &world_;
    engine_.AddSystem(world_);
    // The function runs when the scene is loaded, not here, and reads boxes_ and places_ as they
    // stand then. A test that changes boxes_ must therefore do so before Load. The mesh is baked
    // before the agents are made, so they find it when they appear.
    engine_.AddScene("yard", [this](Scene& scene) {
      std::string error;
      EXPECT_TRUE(world_.Bake(boxes_, NavBakeSettings{}, error)) << error;
      for (const Vec3& place : places_) {
        GameObject& object = scene.CreateObject("Soldier");
        object.transform().setLocalPosition(place);
        agents_.push_back(&object.AddComponent<NavAgent>());
      }
    });
    engine_.AddScene("empty", {});
  }
  // The engine is shut down first, so the scene and its agents end while the world is still
  // registered and alive.
  ~NavigationTest() override {
    engine_.Shutdown();
    engine_.RemoveSystem(world_);
  }

  // Loads the yard at once with one agent at each place.
  void Load(std::vector<Vec3> places = {}) {
    // The places must be set before the load, since the scene's function reads them. The old agent
    // pointers belong to the scene being replaced, so they are dropped here and the load fills the
    // list afresh.
    places_ = std::move(places);
    agents_.clear();
    engine_.Shutdown();
    engine_.LoadScene(engine_.FindScene("yard"));
  }
  // Sixty frames stand for one second. The callback runs after each finished frame, so it sees the
  // positions that frame produced; an empty one is skipped.
  void Frames(int count, const std::function<void()>& after_each = {}) {
    for (int i = 0; i < count; ++i) {
      engine_.RunFrame();
      if (after_each) after_each();
    }
  }
  static Vec3 Position(const NavAgent& agent) { return agent.transform().position(); }

  NavigationWorld world_;  // outlives the engine's scene
  Engine engine_;
  std::vector<NavBox> boxes_ = Yard();
  std::vector<Vec3> places_;
  // In the order of places_, so agents_[i] starts at places_[i]. The scene owns them, and the
  // pointers hold until the next load.
  std::vector<NavAgent*> agents_;
};

TEST_F(NavigationTest, APathAndAnAgentGoRoundTheWallThroughItsGap) {
  Load({Vec3(0.0f, 0.0f, -8.0f)});
  std::vector<Vec3> corners;
  ASSERT_TRUE(world_.CalculatePath(Vec3(0.0f, 0.0f, -8.0f), Vec3(0.0f, 0.0f, 8.0f), corners));
  // The start, at least one turn and the end; two corners would mean a straight line through the
  // wall.
  ASSERT_GE(corners.size(), 3u);
  EXPECT_LT(glm::distance(corners.front(), Vec3(0.0f, 0.0f, -8.0f)), 0.05f);
  EXPECT_LT(glm::distance(corners.back(), Vec3(0.0f, 0.0f, 8.0f)), 0.05f);
  EXPECT_GT(corners[1].x, 9.0f);  // the first turn is at the wall's end
  // The straight way is 16 m. Round the wall's end it is about 11.7 m to (9, -0.5), 1 m past the
  // wall and 11.7 m on, some 24.4 m, so 22 tells the two apart.
  EXPECT_GT(PathLength(corners), 22.0f);

  NavAgent& agent = *agents_[0];
  ASSERT_TRUE(agent.SetDestination(Vec3(0.0f, 0.0f, 8.0f)));
  // The order is accepted at once, but the path is worked out during a later frame.
  EXPECT_TRUE(agent.pathPending());
  bool crossed_the_wall = false;
  Frames(60 * 12, [&] {
    const Vec3 at = Position(agent);
    // The wall fills z -0.5 to 0.5 up to x 9, so a position inside those bounds in any frame means
    // the agent went through it.
    if (std::abs(at.z) < 0.5f && at.x < 9.0f) crossed_the_wall = true;
  });
  EXPECT_FALSE(crossed_the_wall);
  EXPECT_FALSE(agent.pathPending());
  EXPECT_LT(glm::distance(Position(agent), Vec3(0.0f, 0.0f, 8.0f)), 0.2f);
}

TEST_F(NavigationTest, AnAgentBrakesToRestAtItsStoppingDistance) {
  for (const float stopping : {0.0f, 2.5f}) {
    SCOPED_TRACE(stopping);
    Load({Vec3(-10.0f, 0.0f, -8.0f)});
    NavAgent& agent = *agents_[0];
    agent.stoppingDistance = stopping;
    const Vec3 goal(10.0f, 0.0f, -8.0f);
    ASSERT_TRUE(agent.SetDestination(goal));
    // One frame answers the path while the agent has hardly moved, so the distance left is still
    // the whole 20 m.
    Frames(1);
    EXPECT_NEAR(agent.remainingDistance(), 20.0f, 0.2f);
    Frames(60);
    // A forward x above 0.95 means within about 18 degrees of straight east.
    EXPECT_GT(agent.transform().forward().x, 0.95f);  // it faces where it goes
    Frames(60 * 10);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_LT(glm::length(agent.velocity()), 0.05f);
    // The distance is measured to the goal, not to the place where the agent stops. With a
    // stopping distance of 2.5 it comes to rest with 2.5 m still remaining, and it keeps its path.
    EXPECT_NEAR(agent.remainingDistance(), stopping, 0.25f);
    EXPECT_NEAR(glm::distance(Position(agent), goal), stopping, 0.25f);
  }
}

TEST_F(NavigationTest, StopHoldsThePathResumeGoesOnResetDropsIt) {
  Load({Vec3(-10.0f, 0.0f, -8.0f)});
  NavAgent& agent = *agents_[0];
  ASSERT_TRUE(agent.SetDestination(Vec3(10.0f, 0.0f, -8.0f)));
  Frames(60);
  agent.Stop();
  Frames(60);
  // Taken a second after Stop, so that the agent has had time to brake; the half second that
  // follows must then show no movement.
  const Vec3 held = Position(agent);
  Frames(30);
  EXPECT_TRUE(agent.isStopped());
  EXPECT_TRUE(agent.hasPath());
  EXPECT_LT(glm::distance(Position(agent), held), 0.01f);

  agent.Resume();
  Frames(30);
  EXPECT_GT(Position(agent).x, held.x + 0.5f);

  agent.ResetPath();
  // The path is gone at once, with no frame in between, while coming to rest is given a second
  // below.
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
  Frames(60);
  const Vec3 rest = Position(agent);
  Frames(30);
  EXPECT_LT(glm::distance(Position(agent), rest), 0.01f);
}

TEST_F(NavigationTest, AWarpOrAMovedNodePutsTheAgentThereAndItPlansAnew) {
  // The second way moves the node without telling the agent, which has to notice by itself. It
  // returns true just to share the signature of Warp.
  const std::function<bool(NavAgent&, const Vec3&)> ways[] = {
      [](NavAgent& agent, const Vec3& to) { return agent.Warp(to); },
      [](NavAgent& agent, const Vec3& to) {
        agent.transform().setPosition(to);
        return true;
      }};
  for (const auto& move : ways) {
    Load({Vec3(-10.0f, 0.0f, -8.0f)});
    NavAgent& agent = *agents_[0];
    // The goal is 4 m from the start and south of the wall. Once moved north, the agent is given
    // no new order, so arriving proves that it kept its destination and planned a new way of about
    // 43 m.
    const Vec3 goal(-10.0f, 0.0f, -12.0f);
    ASSERT_TRUE(agent.SetDestination(goal));
    Frames(30);
    // North of the wall, a little above the ground: the agent lands on the ground below.
    ASSERT_TRUE(move(agent, Vec3(-10.0f, 0.6f, 8.0f)));
    Frames(1);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(Position(agent).y, 0.0f, 0.05f);
    EXPECT_GT(Position(agent).z, 7.5f);
    EXPECT_TRUE(agent.hasPath());
    Frames(60 * 16);
    EXPECT_LT(glm::distance(Position(agent), goal), 0.2f);  // round the wall again
  }
}

TEST_F(NavigationTest, AnAgentOffTheMeshDoesNothing) {
  const Vec3 outside(40.0f, 0.0f, 0.0f);
  Load({outside, Vec3(0.0f, 0.0f, -8.0f)});
  NavAgent& stranded = *agents_[0];
  NavAgent& warped = *agents_[1];
  EXPECT_FALSE(stranded.isOnNavMesh());
  EXPECT_FALSE(stranded.SetDestination(Vec3(0.0f, 0.0f, -8.0f)));
  // A warp to a place without mesh fails and also takes the agent off the mesh it stood on, so the
  // next order is refused although its goal is on the ground.
  EXPECT_FALSE(warped.Warp(outside + Vec3(0.0f, 0.0f, 5.0f)));
  EXPECT_FALSE(warped.isOnNavMesh());
  EXPECT_FALSE(warped.SetDestination(Vec3(5.0f, 0.0f, -8.0f)));
  Frames(60);
  // Compared exactly: an agent off the mesh must not have its position touched, not even by
  // rounding.
  EXPECT_EQ(Position(stranded), outside);
  EXPECT_EQ(stranded.velocity(), Vec3(0.0f));
  EXPECT_FALSE(stranded.hasPath());
  EXPECT_EQ(stranded.remainingDistance(), 0.0f);
}

TEST_F(NavigationTest, SamplingFindsTheNearestPointOnTheMeshWithinReach) {
  Load();
  // NaN in the expected point marks a case where nothing may be found. It is tested with isnan,
  // because NaN compares unequal even to itself.
  constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Vec3 from;
    float reach;
    Vec3 expected;  // NaN: nothing within reach
  };
  const Case cases[] = {
      {"on the ground", Vec3(3.0f, 0.0f, 3.0f), 0.5f, Vec3(3.0f, 0.0f, 3.0f)},
      {"high above it", Vec3(3.0f, 3.0f, 3.0f), 1.0f, Vec3(kNone)},
      {"above it, reach enough", Vec3(3.0f, 3.0f, 3.0f), 4.0f, Vec3(3.0f, 0.0f, 3.0f)},
      {"inside the wall", Vec3(0.0f, 1.5f, 0.0f), 1.0f, Vec3(kNone)},
      {"beside the yard", Vec3(40.0f, 0.0f, 0.0f), 5.0f, Vec3(kNone)},
      {"a negative reach", Vec3(3.0f, 0.0f, 3.0f), -1.0f, Vec3(kNone)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec3 found(99.0f);
    const bool hit = world_.SamplePosition(c.from, c.reach, found);
    ASSERT_EQ(hit, !std::isnan(c.expected.x));
    if (hit) {
      EXPECT_LT(glm::distance(found, c.expected), 0.05f);
    }
  }
}

TEST_F(NavigationTest, TwoAgentsHeadOnPassEachOtherWithoutTouching) {
  const Vec3 west(-8.0f, 0.0f, 8.0f), east(8.0f, 0.0f, 8.0f);
  Load({west, east});
  NavAgent& a = *agents_[0];
  NavAgent& b = *agents_[1];
  ASSERT_TRUE(a.SetDestination(east));
  ASSERT_TRUE(b.SetDestination(west));
  float closest = 100.0f;
  // Keeps the smallest distance between the two centres over the whole walk, as a touch in passing
  // would not show at the end.
  Frames(60 * 10, [&] { closest = std::min(closest, glm::distance(Position(a), Position(b))); });
  EXPECT_GT(closest, 0.9f * (a.radius + b.radius));
  EXPECT_LT(glm::distance(Position(a), east), 0.3f);
  EXPECT_LT(glm::distance(Position(b), west), 0.3f);
}

// An agent that does not avoid others keeps to its straight path through them, while one that
// does steers round it.
TEST_F(NavigationTest, AnAgentThatAvoidsNobodyKeepsToItsPath) {
  // The two bounds differ in kind: closestAtLeast is a share of the two radii added together,
  // closestBelow is in metres. A closestBelow of 100 sets no real limit, since the agents start 16
  // m apart.
  struct Case {
    bool westAvoids, eastAvoids;
    float closestAtLeast, closestBelow, westOffAtMost;
  };
  const Case cases[] = {
      {false, false, 0.0f, 0.1f, 0.01f},   // straight through each other
      {false, true, 0.7f, 100.0f, 0.01f},  // the east one steers round; the west keeps its line
  };
  const Vec3 west(-8.0f, 0.0f, 8.0f), east(8.0f, 0.0f, 8.0f);
  for (const Case& c : cases) {
    Load({west, east});
    NavAgent& a = *agents_[0];
    NavAgent& b = *agents_[1];
    a.avoidOthers = c.westAvoids;
    b.avoidOthers = c.eastAvoids;
    ASSERT_TRUE(a.SetDestination(east));
    ASSERT_TRUE(b.SetDestination(west));
    float closest = 100.0f;
    float west_off = 0.0f;
    Frames(60 * 10, [&] {
      closest = std::min(closest, glm::distance(Position(a), Position(b)));
      west_off = std::max(west_off, std::abs(Position(a).z - west.z));
    });
    EXPECT_GE(closest, c.closestAtLeast * (a.radius + b.radius)) << c.eastAvoids;
    EXPECT_LT(closest, c.closestBelow) << c.eastAvoids;
    EXPECT_LE(west_off, c.westOffAtMost) << c.eastAvoids;
    EXPECT_LT(glm::distance(Position(a), east), 0.3f);
    EXPECT_LT(glm::distance(Position(b), west), 0.3f);
  }
}

TEST_F(NavigationTest, AWalkerGoesRoundAnAgentStandingInItsWay) {
  const Vec3 standing(0.0f, 0.0f, -8.0f), from(-8.0f, 0.0f, -8.0f), to(8.0f, 0.0f, -8.0f);
  Load({standing, from});
  NavAgent& still = *agents_[0];
  NavAgent& walker = *agents_[1];
  ASSERT_TRUE(walker.SetDestination(to));
  float closest = 100.0f;
  Frames(60 * 8,
         [&] { closest = std::min(closest, glm::distance(Position(still), Position(walker))); });
  EXPECT_GT(closest, 0.8f * (still.radius + walker.radius));
  EXPECT_LT(glm::distance(Position(walker), to), 0.3f);
  // The standing agent has no destination, yet the crowd may push it a little aside.
  EXPECT_LT(glm::distance(Position(still), standing), 0.5f);  // nudged at most
}

// Eight agents on a ring, each sent across it: they all meet in the middle.
TEST_F(NavigationTest, AgentsCrossingThroughOneAnotherKeepApartAndAllArrive) {
  // With a radius of 5 the ring spans z -13 to -3, clear of the wall at -0.5 and the yard's edge
  // at -15.
  const Vec3 centre(0.0f, 0.0f, -8.0f);
  std::vector<Vec3> ring;
  for (int i = 0; i < 8; ++i) {
    const float angle = glm::radians(45.0f * static_cast<float>(i));
    ring.push_back(centre + Vec3(std::sin(angle), 0.0f, std::cos(angle)) * 5.0f);
  }
  Load(ring);
  // Four places on in a ring of eight is the opposite one: agent 0 goes from z -3 to z -13, and
  // agent 5 wraps round to place (5 + 4) % 8 = 1.
  for (std::size_t i = 0; i < agents_.size(); ++i)
    ASSERT_TRUE(agents_[i]->SetDestination(ring[(i + 4) % ring.size()]));
  float closest = 100.0f;
  Frames(60 * 20, [&] {
    for (std::size_t i = 0; i < agents_.size(); ++i) {
      // Starting at i + 1 takes each pair once and never measures an agent against itself.
      for (std::size_t j = i + 1; j < agents_.size(); ++j)
        closest = std::min(closest, glm::distance(Position(*agents_[i]), Position(*agents_[j])));
    }
  });
  EXPECT_GT(closest, 0.6f * 2.0f * agents_[0]->radius);
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(glm::distance(Position(*agents_[i]), ring[(i + 4) % ring.size()]), 0.5f);
  }
}

// A field of pillars: a corridor of many polygons, far more than are looked ahead at a time.
TEST_F(NavigationTest, ALongWindingPathIsMeasuredInFullAndWalkedOnTheMeshToItsEnd) {
  // Replaces the yard, and comes before Load because the bake reads boxes_ then.
  boxes_ = {{Vec3(0.0f, -0.5f, 0.0f), Vec3(40.0f, 1.0f, 40.0f)}};
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      // Odd rows are shifted by half the 3 m spacing, so pillars stand across the gaps of the rows
      // beside them and the path has to wind.
      const float offset = row % 2 == 0 ? 0.0f : 1.5f;
      boxes_.push_back({Vec3(-12.0f + 3.0f * static_cast<float>(column) + offset, 1.0f,
                             -12.0f + 3.0f * static_cast<float>(row)),
                        Vec3(1.2f, 2.0f, 1.2f), 30.0f});
    }
  }
  const Vec3 from(-16.0f, 0.0f, -16.0f), to(16.0f, 0.0f, 15.0f);
  Load({from});
  std::vector<Vec3> corners;
  ASSERT_TRUE(world_.CalculatePath(from, to, corners));
  NavAgent& agent = *agents_[0];
  ASSERT_TRUE(agent.SetDestination(to));
  Frames(1);
  EXPECT_NEAR(agent.remainingDistance(), PathLength(corners), 0.05f);
  float remaining = agent.remainingDistance();
  float most_off_mesh = 0.0f;
  bool shrinking = true;
  // An ASSERT inside this function leaves just the function, not the test: the failure is recorded
  // and the frames go on.
  Frames(60 * 20, [&] {
    Vec3 on_mesh;
    ASSERT_TRUE(world_.SamplePosition(Position(agent), 1.0f, on_mesh));
    most_off_mesh = std::max(most_off_mesh, glm::distance(on_mesh, Position(agent)));
    const float now = agent.remainingDistance();
    // A millimetre is allowed for rounding. Once a frame shows growth the flag stays false, so a
    // later fall cannot hide it.
    shrinking = shrinking && now <= remaining + 1e-3f;
    remaining = now;
  });
  EXPECT_LT(most_off_mesh, 0.01f);
  EXPECT_TRUE(shrinking);
  EXPECT_LT(glm::distance(Position(agent), to), 0.2f);
  EXPECT_LT(agent.remainingDistance(), 0.2f);
}

// Steps up to a platform and down again on the way: the mesh rises and falls there, and the
// agent keeps to it.
TEST_F(NavigationTest, AnAgentWalksOverStepsOnTheMeshSurface) {
  // Each pair off the middle is built twice, at -x and x. Eastwards the tops are 0.3 from x -4.5,
  // 0.6 from -3.5 and 0.9 from -2.5 to 2.5, then down again, each rise being 0.3.
  const float steps[][2] = {{4.0f, 0.3f}, {3.0f, 0.6f}, {0.0f, 0.9f}};  // x off the middle, top
  for (const auto& [x, top] : steps) {
    const float width = x == 0.0f ? 5.0f : 1.0f;
    boxes_.push_back({Vec3(-x, top * 0.5f, -8.0f), Vec3(width, top, 4.0f)});
    if (x != 0.0f) boxes_.push_back({Vec3(x, top * 0.5f, -8.0f), Vec3(width, top, 4.0f)});
  }
  const Vec3 from(-10.0f, 0.0f, -8.0f), to(10.0f, 0.0f, -8.0f);
  Load({from});
  NavAgent& agent = *agents_[0];
  ASSERT_TRUE(agent.SetDestination(to));
  float highest = 0.0f;
  float most_off_mesh = 0.0f;
  Frames(60 * 10, [&] {
    const Vec3 at = Position(agent);
    highest = std::max(highest, at.y);
    Vec3 below;
    // Sampled from half a metre above the feet, so the height found is the surface's own; the 1 m
    // reach still covers the way down to it.
    ASSERT_TRUE(world_.SamplePosition(at + Vec3(0.0f, 0.5f, 0.0f), 1.0f, below));
    most_off_mesh = std::max(most_off_mesh, std::abs(below.y - at.y));
  });
  EXPECT_GT(highest, 0.2f);
  EXPECT_LT(most_off_mesh, 0.02f);
  EXPECT_LT(glm::distance(Position(agent), to), 0.2f);
}

TEST_F(NavigationTest, AtTimeScaleZeroAgentsStandStillWithTheirPathsAnswered) {
  Load({Vec3(-10.0f, 0.0f, -8.0f)});
  NavAgent& agent = *agents_[0];
  // Set before the order, so the path has to be answered in frames where no game time passes.
  engine_.setTimeScale(0.0f);
  ASSERT_TRUE(agent.SetDestination(Vec3(10.0f, 0.0f, -8.0f)));
  Frames(60);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_FALSE(agent.pathPending());
  EXPECT_LT(glm::distance(Position(agent), Vec3(-10.0f, 0.0f, -8.0f)), 1e-4f);
  engine_.setTimeScale(1.0f);
  Frames(60);
  EXPECT_GT(Position(agent).x, -8.0f);
}

TEST_F(NavigationTest, OnlyTheSameBoxesAndSettingsAreServedFromTheKeptMesh) {
  Load();
  struct Change {
    const char* what;
    std::function<void(std::vector<NavBox>&, NavBakeSettings&)> apply;
    bool reused;
  };
  const Change changes[] = {
      {"nothing", [](auto&, auto&) {}, true},
      {"the wall moved", [](auto& boxes, auto&) { boxes[1].centre.x += 0.01f; }, false},
      {"the wall resized", [](auto& boxes, auto&) { boxes[1].size.y = 0.2f; }, false},
      {"the wall turned", [](auto& boxes, auto&) { boxes[1].yaw = 90.0f; }, false},
      {"a crate added",
       [](auto& boxes, auto&) {
         boxes.push_back({Vec3(5.0f, 0.5f, 5.0f), Vec3(1.0f)});
       },
       false},
      {"the wall removed", [](auto& boxes, auto&) { boxes.pop_back(); }, false},
      {"a wider agent", [](auto&, auto& settings) { settings.agentRadius = 0.6f; }, false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    std::string error;
    // Baking the plain yard first makes it the kept mesh in each round. Without this a change
    // would be compared with the one before it, not with the yard.
    ASSERT_TRUE(world_.Bake(Yard(), NavBakeSettings{}, error));
    std::vector<NavBox> boxes = Yard();
    NavBakeSettings settings;
    change.apply(boxes, settings);
    ASSERT_TRUE(world_.Bake(boxes, settings, error));
    EXPECT_EQ(world_.lastBakeReused(), change.reused);
  }

  // What the mesh says follows the boxes: without the wall the way is straight, with it back
  // the way goes round again.
  std::string error;
  std::vector<Vec3> corners;
  const Vec3 south(0.0f, 0.0f, -8.0f), north(0.0f, 0.0f, 8.0f);
  const std::vector<NavBox> ground_only(1, Yard()[0]);
  ASSERT_TRUE(world_.Bake(ground_only, NavBakeSettings{}, error));
  ASSERT_TRUE(world_.CalculatePath(south, north, corners));
  EXPECT_NEAR(PathLength(corners), 16.0f, 0.05f);
  ASSERT_TRUE(world_.Bake(Yard(), NavBakeSettings{}, error));
  ASSERT_TRUE(world_.CalculatePath(south, north, corners));
  EXPECT_GT(PathLength(corners), 22.0f);
}

TEST_F(NavigationTest, ASceneLoadDropsTheAgentsAndTheMeshAndAReloadTakesTheKeptOne) {
  Load({Vec3(0.0f, 0.0f, -8.0f)});
  // The world is new in this test, so its first bake has no kept mesh to take.
  EXPECT_FALSE(world_.lastBakeReused());
  engine_.LoadScene(engine_.FindScene("empty"));
  Frames(1);
  // The mesh in use goes with the scene, while the kept one stays with the world and serves the
  // reload below.
  EXPECT_FALSE(world_.hasMesh());
  Vec3 found;
  EXPECT_FALSE(world_.SamplePosition(Vec3(0.0f), 1.0f, found));
  Load({Vec3(0.0f, 0.0f, -8.0f)});
  EXPECT_TRUE(world_.lastBakeReused());
  EXPECT_TRUE(agents_[0]->isOnNavMesh());
}

TEST_F(NavigationTest, BoxesThatCannotBeBakedAreRefusedAndLeaveNoMesh) {
  Load({Vec3(0.0f, 0.0f, -8.0f)});
  // The reason is a piece of text the error must contain; for a bad box it names the box's index
  // in the list, counted from 0.
  struct Case {
    const char* what;
    std::vector<NavBox> boxes;
    NavBakeSettings settings;
    const char* reason;
  };
  const Case cases[] = {
      {"no boxes", {}, {}, "no level geometry"},
      {"a flat box", {{Vec3(0.0f), Vec3(4.0f, 0.0f, 4.0f)}}, {}, "box 0"},
      {"a box nowhere",
       {Yard()[0], {Vec3(std::numeric_limits<float>::quiet_NaN()), Vec3(1.0f)}},
       {},
       "box 1"},
      {"no cells", Yard(), {.cellSize = 0.0f}, "settings"},
      {"too small to stand on", {{Vec3(0.0f), Vec3(0.4f, 1.0f, 0.4f)}}, {}, "walkable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // A good bake first, so that each refusal has a standing mesh to take away and the agent a
    // place on it to lose.
    ASSERT_TRUE(world_.Bake(Yard(), NavBakeSettings{}, error));
    EXPECT_FALSE(world_.Bake(c.boxes, c.settings, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(world_.hasMesh());
    EXPECT_FALSE(agents_[0]->isOnNavMesh());
  }
}

TEST_F(NavigationTest, ASteadyCrowdAllocatesNothing) {
  std::vector<Vec3> places;
  for (int i = 0; i < 12; ++i)
    places.emplace_back(-12.0f + 2.0f * static_cast<float>(i), 0.0f, -6.0f);
  Load(places);
  // Each agent walks to and fro between two points, a new order every 0.3 s, staggered.
  int frame = 0;
  // Made into a std::function once, before counting starts. Passing a lambda to Frames directly
  // would build a new one for each call, which may allocate.
  const std::function<void()> orders = [&] {
    // Agent i gets its orders in frames i, i + 18, i + 36 and so on: agent 5 in frames 5, 23 and
    // 41. With 12 agents that is one order a frame at most, and none where the remainder is 12 to
    // 17.
    for (std::size_t i = static_cast<std::size_t>(frame % 18); i < agents_.size(); i += 18) {
      // The side flips every 18 frames, so the goals alternate between z -1 and z -11.
      const float side = (frame / 18) % 2 == 0 ? 1.0f : -1.0f;
      agents_[i]->SetDestination(Vec3(places[i].x, 0.0f, -6.0f + 5.0f * side));
    }
    ++frame;
  };
  // Two seconds of the same orders let buffers grow to their working size before the count begins.
  // The frame counter runs on, so the measured frames continue the same pattern.
  Frames(120, orders);
  const testing::AllocationScope allocations;
  Frames(240, orders);
  EXPECT_EQ(allocations.count(), 0u);
}

}  // namespace
}  // namespace fo
