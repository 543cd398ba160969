// The route of an NPC body that has no brain of its own: the `waypointSet` it stands at the start
// of. Whoever places NPCs finds the route by that field name on any of the NPC's components, so a
// brain with its own `waypointSet` serves the same way.
#pragma once

#include "platform/core/Component.h"

namespace fo {

class WaypointSet;

class NpcRoute : public Component {
 public:
  FO_COMPONENT(NpcRoute)

  Ref<WaypointSet> waypointSet;

  void Describe(Fields& fields) override;
};

}  // namespace fo
