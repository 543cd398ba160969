// The renderer's part in the frame. In the render phase it draws the cameras' pictures; the
// engine then calls the components' OnPostRender hooks; at the end of the frame it draws what
// the hooks queued and the user interface over them, and hands the frame to the surface (the
// window shows it; an offscreen surface keeps it for screenshots).
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/GlRenderer.h"

namespace fo {

// Where frames go: its size in pixels, and showing a finished frame.
class RenderSurface {
 public:
  virtual ~RenderSurface() = default;
  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;
  // Shows the finished frame; a surface that shows nothing waits for the GPU instead
  // (GlRenderer::Finish), so that frames never queue up unseen.
  virtual void Show(GlRenderer& renderer) = 0;
};

class RenderSystem final : public EngineSystem {
 public:
  RenderSystem(GlRenderer& renderer, RenderSurface& surface)
      : renderer_(&renderer), surface_(&surface) {}

  void Render(Engine& engine) override;
  void EndFrame(Engine& engine) override;
  void SceneLoaded(Engine& engine, Scene& scene) override;

 private:
  GlRenderer* renderer_;
  RenderSurface* surface_;
};

}  // namespace fo
