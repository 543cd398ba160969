// Rendering: cameras and their after-render quads, and the user interface drawn over them.
//
//   Camera, ViewQuad      field of view, clear, depth; DrawQuad from OnPostRender    (Camera.h)
//   ForEachColorRun       the colour markup of labels                                (TextMarkup.h)
//   Font                  distance-field glyphs                                      (Font.h)
//   TextLayout            lines, wrapping, alignment                                 (TextLayout.h)
//   UiBatch, UiAtlas      a scene's interface as batched quads                       (UiBatch.h)
//   WritePng, IsBlank     screenshots                                                (Screenshot.h)
//   GlRenderer, RenderSystem  the OpenGL side (fo_render_gl; needs a current context)
//
// The frame's render phase: RenderSystem::Render draws each camera's sky and ground (the world
// comes later), then the engine calls OnPostRender hooks, then RenderSystem::EndFrame draws the
// hooks' quads and the interface on top and presents.
#pragma once

#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/Screenshot.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextMarkup.h"
#include "platform/render/UiBatch.h"

namespace fo {

// Makes Camera known by name to scene data and automation scripts. Harmless to call again.
void RegisterRenderClasses();

}  // namespace fo
