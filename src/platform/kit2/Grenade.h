// A thrown grenade's fuse: a small rigid body that flies, bounces and rolls carries it beside its
// charge (an Explosive, which a blast or a strike sets off at once), and when the fuse has burnt
// down the charge goes off.
#pragma once

#include "platform/core/Component.h"

namespace fo {

class Explosive;

class Grenade : public Component {
 public:
  FO_COMPONENT(Grenade)

  float fuse = 3.0f;      // seconds of game time from the throw
  Ref<Explosive> charge;  // on the grenade's object when not set

  void Describe(Fields& fields) override;
  void OnStart() override;

 private:
  Routine BurnFuse();
};

}  // namespace fo
