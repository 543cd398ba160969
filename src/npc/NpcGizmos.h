// The perception overlay of a level designer: once a frame, while debug drawing is on, every
// living soldier in the directory whose drawDebugGizmos is set draws where it stands, its eyes,
// where it last saw its target (green when that point is in view, red when not), its target's
// aim point, its facing and its width (AI::DrawGizmos). It sits on "NPC Manager" beside the
// directory, and costs nothing while drawing is off.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

namespace fo {

class NpcGizmos : public Component {
 public:
  FO_COMPONENT(NpcGizmos)

  void OnLateUpdate() override;

 private:
  std::vector<RayHit> lineHits_;  // kept: the overlay draws every frame
};

}  // namespace fo
