// A ladder: a trigger volume between two end nodes. While the player's body is inside, it tells
// the body's controller to climb and where on the ladder the body belongs at its present height
// (the point of the line through the ends at the same fraction of the height, beyond the ends
// when the body is); when the body leaves, the climb ends. The climbing itself is the body
// controller's. The two ends must differ in height.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class Ladder1 : public Component {
 public:
  FO_COMPONENT(Ladder1)

  bool test = false;  // a body tagged "Player" is inside (for inspection; nothing reads it)
  Quat myrotation = IdentityRotation();
  Vec3 direction{0.0f, 1.0f, 0.0f};  // from the bottom end to the top end, unit length
  Ref<GameObject> ladderTop;
  Ref<GameObject> ladderBottom;
  Vec3 wantedLadderposition{0.0f};
  float ControllerY = 0.0f;
  float lengthDiagonal = 0.0f;
  Vec3 delta{0.0f};
  float lengthB = 0.0f;
  float wantedZ = 0.0f;
  float wantedX = 0.0f;

  static constexpr std::string_view kPlayerTag = "Player";

  void Describe(Fields& fields) override;
  void OnStart() override;
  void OnTriggerStay(GameObject& other) override;
  void OnTriggerExit(GameObject& other) override;
};

}  // namespace fo
