/*
 * Adds the camera control, impact mark and view feedback classes to the component registry, one
 * call each.
 */
#include "player_view/PlayerView.h"

#include "platform/core/ComponentRegistry.h"
#include "player_view/ImpactMarks.h"
#include "player_view/ViewFeedback.h"

namespace fo {

void RegisterPlayerViewClasses() {
  RegisterComponentClass<CameraControl>();
  RegisterComponentClass<ImpactMarks>();
  RegisterComponentClass<ViewFeedback>();
}

}  // namespace fo
