/*
 * Passes the engine's frame phases on to the renderer, drawing the overlays before the surface
 * shows the frame.
 */
#include "platform/render/RenderSystem.h"

namespace fo {

void RenderSystem::Render(Engine& engine) {
  renderer_->DrawWorld(engine.scene(), surface_->pixelWidth(), surface_->pixelHeight());
}

void RenderSystem::EndFrame(Engine& engine) {
  renderer_->DrawOverlays(engine.scene());
  surface_->Show(*renderer_);
}

void RenderSystem::SceneLoaded(Engine&, Scene& scene) {
  renderer_->SceneChanged(scene);
}

}  // namespace fo
