#include "player_view/PlayerView.h"

#include "platform/core/ComponentRegistry.h"

namespace fo {

void RegisterPlayerViewClasses() {
  RegisterComponentClass<CameraControl>();
}

}  // namespace fo
