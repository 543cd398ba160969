// The agents' neighbour grid against the plain search of every pair, on crowds packed, spread
// and strung out along a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/navigation/NeighbourGrid.h"

namespace fo {
namespace {

struct Crowd {
  const char* what;
  float width;  // across x
  float depth;  // across z
  int agents;
};

TEST(NeighbourGrid, FindsExactlyTheAgentsWithinReach) {
  const Crowd crowds[] = {
      {"packed", 6.0f, 6.0f, 200},         {"spread over a large map", 400.0f, 400.0f, 300},
      {"on a line", 300.0f, 0.0f, 100},    {"one agent", 0.0f, 0.0f, 1},
      {"all on one spot", 0.0f, 0.0f, 20},
  };
  constexpr float kReach = 3.2f;
  std::mt19937 random(3);
  NeighbourGrid grid;
  for (const Crowd& crowd : crowds) {
    SCOPED_TRACE(crowd.what);
    std::uniform_real_distribution<float> across(-crowd.width * 0.5f, crowd.width * 0.5f);
    std::uniform_real_distribution<float> along(-crowd.depth * 0.5f, crowd.depth * 0.5f);
    std::vector<NeighbourGrid::Entry> entries;
    for (int i = 0; i < crowd.agents; ++i) {
      NeighbourGrid::Entry entry;
      entry.x = across(random) + 1000.0f;  // far from the origin, as a map's corner may be
      entry.z = along(random) - 700.0f;
      entry.agent = i;
      entries.push_back(entry);
    }
    grid.Begin();
    for (const NeighbourGrid::Entry& entry : entries)
      grid.Add(entry);
    grid.Finish(kReach);
    for (const NeighbourGrid::Entry& from : entries) {
      for (const float reach : {kReach, 1.0f}) {
        std::vector<int> found;
        grid.ForEachNear(from.x, from.z, reach,
                         [&](const NeighbourGrid::Entry& near) { found.push_back(near.agent); });
        std::vector<int> expected;
        for (const NeighbourGrid::Entry& other : entries) {
          const float dx = other.x - from.x;
          const float dz = other.z - from.z;
          if (dx * dx + dz * dz <= reach * reach) expected.push_back(other.agent);
        }
        std::ranges::sort(found);
        ASSERT_EQ(found, expected) << "around agent " << from.agent << " within " << reach;
      }
    }
  }
  // Emptied again, it finds nobody.
  grid.Begin();
  grid.Finish(kReach);
  int visits = 0;
  grid.ForEachNear(1000.0f, -700.0f, kReach, [&](const auto&) { ++visits; });
  EXPECT_EQ(visits, 0);
}

}  // namespace
}  // namespace fo
