/*
 * Registers five component classes by type with the component registry; the mesh renderers are not
 * among them and need their own registration call.
 */
#include "platform/render/Render.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Light.h"
#include "platform/render/MuzzleFlash.h"
#include "platform/render/RawImage.h"
#include "platform/render/RenderSettings.h"

namespace fo {

void RegisterRenderClasses() {
  RegisterComponentClass<Camera>();
  RegisterComponentClass<Light>();
  RegisterComponentClass<MuzzleFlash>();
  RegisterComponentClass<RawImage>();
  RegisterComponentClass<RenderSettings>();
}

}  // namespace fo
