// The weapon holder's place under the camera: where the sights put it, swayed by the turning view
// (the sights' side and raise values, eased), bobbed by the walk (the view animator's weapon
// part) and dipped on landing (the sights' jump amount). The camera rig switches it off in third
// person and zeroes its local side and raise when it comes back.
#pragma once

#include "platform/core/Component.h"

namespace fo {

class AimDownSights;
class ViewAnimator;

class WeaponSway : public Component {
 public:
  FO_COMPONENT(WeaponSway)

  float sideDistance = 0.03f;   // units per unit of the sights' side value
  float raiseDistance = 0.02f;  // units per unit of the sights' raise value
  float bobDistance = 0.012f;   // units per unit of the view animator's weapon bob
  float easeSpeed = 10.0f;      // per second
  Ref<AimDownSights> sights;
  Ref<ViewAnimator> viewAnimator;

  float localSide = 0.0f;
  float localRaise = 0.0f;

  void Describe(Fields& fields) override;
  void OnUpdate() override;
};

}  // namespace fo
