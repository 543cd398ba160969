// Where the mission map puts bodies, checked against its boxes alone (cheap enough for every
// read of the map, and for the fuzzer): each spawn point and each soldier's first waypoint (where
// the director, or the friends' squad, puts the soldier) must stand on the level, on the ground
// or on top of a box and at most kMostAboveTheSurface above it, inside no box and over the map.
// The same places are checked against the navigation mesh once the map is loaded
// (CheckLevelNavigation, MissionWorld.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace fo {

struct LevelData;

inline constexpr float kMostAboveTheSurface = 1.0f;

// A place where the map puts a body: its name in the map ("spawnPoints[4].position",
// "groups[2].enemies[0].route[0]") and the position.
struct BodyPlace {
  std::string place;
  Vec3 position{0.0f};
};

// Every spawn point, then each group's enemies and friends, in the map's order.
std::vector<BodyPlace> BodyPlaces(const LevelData& level);

// A place in the map that is not right: where and why.
struct MisplacedBody {
  std::string place;
  std::string reason;
};

// The first misplaced body of the map, in the order of BodyPlaces, or nothing.
std::optional<MisplacedBody> FindMisplacedBody(const LevelData& level);

// Below this height nothing of the level can catch a falling body any more: the lowest box's
// bottom, less a body's height (0 less that for a map without boxes).
float LevelFloorHeight(const LevelData& level);

}  // namespace fo
