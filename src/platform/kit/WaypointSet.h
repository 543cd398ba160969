// A route: an ordered list of waypoint placements, in the level's data. Built from the route
// object's children, in order, when the list is not given.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"

namespace fo {

class WaypointSet : public Component {
 public:
  FO_COMPONENT(WaypointSet)

  std::vector<Ref<GameObject>> waypoints;

  void Describe(Fields& fields) override;
  void OnCreate() override;

  std::size_t count() const { return waypoints.size(); }
  // The placement of waypoint `index` (from 0), or nullptr when there is none or it was removed.
  Transform* waypoint(std::size_t index) const;
  // Puts the object's children, in order, into the list.
  void CollectChildren();
};

}  // namespace fo
