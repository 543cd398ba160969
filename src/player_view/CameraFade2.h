// The second of the two screen-fade classes (see ScreenFade.h), with its own current instance.
#pragma once

#include "player_view/ScreenFade.h"

namespace fo::CameraFading2 {

class CameraFade2 final : public ScreenFadeClass<CameraFade2> {
 public:
  FO_COMPONENT(CameraFade2)
};

}  // namespace fo::CameraFading2
