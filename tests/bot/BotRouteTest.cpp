// A route on the navigation mesh, walked from corner to corner, leads round a wall to the goal and
// never through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/BotRoute.h"
#include "platform/navigation/Navigation.h"

namespace fo {
namespace {

TEST(BotRoute, LeadsRoundAWallToTheGoal) {
  // A 30 x 30 m yard with a wall across its middle (z = 0) from the west edge to x = 9.
  const std::vector<NavBox> yard = {{Vec3(0.0f, -0.5f, 0.0f), Vec3(30.0f, 1.0f, 30.0f)},
                                    {Vec3(-3.0f, 1.5f, 0.0f), Vec3(24.0f, 3.0f, 1.0f)}};
  NavigationWorld navigation;
  std::string error;
  ASSERT_TRUE(navigation.Bake(yard, NavBakeSettings{}, error)) << error;

  BotRoute route;
  const Vec3 goal(-5.0f, 0.0f, 8.0f);
  Vec3 at(-5.0f, 0.0f, -8.0f);
  ASSERT_TRUE(route.Plan(navigation, at, goal, 0.0));
  EXPECT_GE(route.cornersLeft(), 2u) << "round the wall's end, not straight at the goal";
  EXPECT_GT(route.Remaining(at), 26.0f);

  // Walked in steps of a tenth of a metre: across the wall's line only beyond its end.
  for (int step = 0; step < 1000 && GroundDistance(at, goal) > BotRoute::kCornerReach; ++step) {
    const Vec3 direction = route.Direction(at);
    ASSERT_GT(glm::length(direction), 0.5f) << "the route ended short of the goal at step " << step;
    const Vec3 next = at + direction * 0.1f;
    if ((at.z < 0.0f) != (next.z < 0.0f)) {
      EXPECT_GT(next.x, 9.0f) << "through the wall";
    }
    at = next;
  }
  EXPECT_LT(GroundDistance(at, goal), 1.0f);
  EXPECT_EQ(glm::length(route.Direction(goal)), 0.0f) << "arrived";
}

}  // namespace
}  // namespace fo
