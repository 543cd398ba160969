// The player's third-person body, as far as the camera rig needs it today: the model that stands
// for him in third person, when the view last came back to first person, and whether the body
// wants the view kept with it (no idle orbit around a player who stands still). Drawing and
// animating the body come with the third-person view.
#pragma once

#include "platform/core/Component.h"

namespace fo {

class PlayerAvatar : public Component {
 public:
  FO_COMPONENT(PlayerAvatar)

  Ref<GameObject> model;  // shown only while the view is in third person
  float lastFirstPersonTime = -16.0f;
  bool constantLooking = false;

  void Describe(Fields& fields) override;
};

}  // namespace fo
