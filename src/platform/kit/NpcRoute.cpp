/*
 * Registers the waypoint set under the name that route lookups use.
 */
#include "platform/kit/NpcRoute.h"

#include "platform/core/Fields.h"
#include "platform/kit/WaypointSet.h"

namespace fo {

void NpcRoute::Describe(Fields& fields) {
  fields("waypointSet", waypointSet);
}

}  // namespace fo
