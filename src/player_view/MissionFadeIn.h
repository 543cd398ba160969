// Opens a mission on black and fades the picture in through CameraFade1, so the first frames
// (the player being placed, the enemies woken) are never seen half set up.
#pragma once

#include "platform/core/Component.h"

namespace fo {

class MissionFadeIn : public Component {
 public:
  FO_COMPONENT(MissionFadeIn)

  float duration = 1.0f;  // seconds of game time from black to clear

  void Describe(Fields& fields) override;
  void OnStart() override;
};

}  // namespace fo
