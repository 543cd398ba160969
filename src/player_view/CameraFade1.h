// The first of the two screen-fade classes (see ScreenFade.h), with its own current instance.
#pragma once

#include "player_view/ScreenFade.h"

namespace fo::CameraFading1 {

class CameraFade1 final : public ScreenFadeClass<CameraFade1> {
 public:
  FO_COMPONENT(CameraFade1)
};

}  // namespace fo::CameraFading1
