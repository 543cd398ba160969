#include "platform/render/Render.h"

#include "platform/core/ComponentRegistry.h"

namespace fo {

void RegisterRenderClasses() {
  RegisterComponentClass<Camera>();
}

}  // namespace fo
