// A walk along the navigation mesh: the corners of a path planned with
// NavigationWorld::CalculatePath, followed from one to the next, as a person walks round the
// buildings towards a mark on the minimap. The route says which way to go from where the player
// stands; the bot decides how (walking, sprinting, facing the way or something else).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/math/Vector.h"

namespace fo {

class NavigationWorld;

class BotRoute {
 public:
  // A corner closer than this (across the ground) counts as reached.
  static constexpr float kCornerReach = 0.6f;

  BotRoute();

  // Plans from `from` to `to`; false when the mesh leads nowhere from there. A goal that cannot
  // be reached gets the route as near to it as the mesh leads. One path query.
  bool Plan(const NavigationWorld& navigation, const Vec3& from, const Vec3& to, double now);
  void Clear();
  bool planned() const { return next_ < corners_.size(); }
  const Vec3& goal() const { return goal_; }  // the point asked for
  double plannedAt() const { return plannedAt_; }

  // The unit direction across the ground from `at` towards the next corner (passing the corners
  // already reached); zero once the last corner is reached.
  Vec3 Direction(const Vec3& at);
  // The corner walked to now, or `at` itself when there is none.
  Vec3 NextCorner(const Vec3& at) const;
  // Along the rest of the route from `at`, across the ground.
  float Remaining(const Vec3& at) const;
  std::size_t cornersLeft() const { return corners_.size() - next_; }

 private:
  std::vector<Vec3> corners_;
  std::size_t next_ = 0;
  Vec3 goal_{0.0f};
  double plannedAt_ = -1.0;
};

// The distance between two points across the ground (their heights left out).
float GroundDistance(const Vec3& a, const Vec3& b);

}  // namespace fo
