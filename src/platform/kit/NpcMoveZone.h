// A trigger volume that moves NPCs about (it needs a trigger collider on its object). The player
// walking in sends his friendly followers to `destination` (the directory's move order); with
// `moveNpcs`, an NPC walking in is sent there itself and, when `faceTowards` is set, turns to it
// on the way. Without a destination the zone's own position is the point.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class NpcMoveZone : public Component {
 public:
  FO_COMPONENT(NpcMoveZone)

  static constexpr float kTurnRate = 10.0f;
  static constexpr float kTurnTime = 2.0f;

  Ref<GameObject> destination;
  bool runToDestination = true;
  bool sendFollowers = true;
  bool moveNpcs = false;
  Ref<GameObject> faceTowards;

  void Describe(Fields& fields) override;
  void OnTriggerEnter(GameObject& other) override;

  Vec3 point() const;
};

}  // namespace fo
