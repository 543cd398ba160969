/*
 * Holds the route's placements and falls back on the object's children when the list is empty at
 * creation.
 */
#include "platform/kit/WaypointSet.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace fo {

void WaypointSet::Describe(Fields& fields) {
  fields("waypoints", waypoints);
}

void WaypointSet::OnCreate() {
  if (waypoints.empty()) CollectChildren();
}

void WaypointSet::CollectChildren() {
  waypoints.clear();
  for (std::size_t i = 0; i < gameObject().childCount(); ++i)
    waypoints.emplace_back(gameObject().child(i));
}

// A removed waypoint keeps its place in the list, so count() may include entries that give null
// here.
Transform* WaypointSet::waypoint(std::size_t index) const {
  if (index >= waypoints.size()) return nullptr;
  GameObject* object = waypoints[index].get();
  return object != nullptr ? &object->transform() : nullptr;
}

}  // namespace fo
