// The friendly soldiers who fight beside the player in some missions. The squad's object holds
// one group per mission (child m - 1 for mission m, often empty), hidden until the mission
// starts; at the start the group of the chosen mission ("LevelId") is placed, each soldier at the
// first waypoint of its route as the director places enemies, and woken. Friends are outside the
// director's enemy groups: they are never counted as the mission's targets or kills.
#pragma once

#include "platform/core/Component.h"

namespace fo {

class FriendlySquad : public Component {
 public:
  FO_COMPONENT(FriendlySquad)

  void OnStart() override;

  // The friends of a mission (child levelId - 1), or nullptr.
  GameObject* Group(int levelId) const;
};

}  // namespace fo
