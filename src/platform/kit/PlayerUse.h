// The player's use action: a new press of his use input looks along the view (this component's
// node, the camera) for at most `useRange` and, when the first thing there that is not the player
// belongs to an NPC, gives that NPC the player's order (NpcBrain::CommandNPC).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

namespace fo {

class InputState;

class PlayerUse : public Component {
 public:
  FO_COMPONENT(PlayerUse)

  float useRange = 3.0f;
  Ref<InputState> inputState;  // looked up above the node when not set

  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnUpdate() override;

  // Looks along the view now; true when an NPC took the order.
  bool Use();

 private:
  std::vector<RayHit> hits_;
};

}  // namespace fo
