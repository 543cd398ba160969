#include "player_view/MissionFadeIn.h"

#include "platform/core/Fields.h"
#include "player_view/CameraFade1.h"

namespace fo {

void MissionFadeIn::Describe(Fields& fields) {
  fields("duration", duration);
}

void MissionFadeIn::OnStart() {
  // Black first: the cover's colour is black unless the scene gave it another.
  CameraFading1::CameraFade1::In(duration, true, false);
}

}  // namespace fo
