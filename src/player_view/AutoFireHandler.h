// Automatic fire: every frame a ray along the weapon's aim (at most 500 units) says whether what
// lies first under the aim is on the automatic-fire layer (13: the enemies' hit zones); the
// player's input takes `autoFire` as its fire, so the gun shoots while a target is under the aim.
// A ray that hits nothing leaves `autoFire` as it was.
//
// Every hit's layer is written to the log ("autofire hit 13"), once each time it changes: the
// same layer frame after frame would bury everything else in the log.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

namespace fo {

class WeaponHandler;

class AutoFireHandler : public Component {
 public:
  FO_COMPONENT(AutoFireHandler)

  Ref<GameObject> playerNode;  // where the ray starts: the player's eye
  Ref<WeaponHandler> weaponHandler;
  RayHit hit;
  bool autoFire = false;
  LayerMask rayMask = kDefaultRaycastLayers;  // the player's own body left out

  static constexpr float kRange = 500.0f;
  static constexpr int kTargetLayer = 13;

  void Describe(Fields& fields) override;
  void OnUpdate() override;

 private:
  int loggedLayer_ = -1;
};

}  // namespace fo
