// Rendering: the world in 3D, cameras and their after-render quads, debug shapes, and the user
// interface drawn over them. Everything but the GL side is data and logic, usable headless.
//
//   Camera, ViewQuad, RenderTexture  view, clear, culling mask, target; DrawQuad  (Camera.h)
//   Mesh, Aabb, Make…Mesh            meshes made in code, bounds                   (Mesh.h)
//   Texture, Material                pictures made in code; colour, mapping, blend (Material.h)
//   MeshRenderer, SkinnedMeshRenderer  what an object shows, static or moving, on a bone
//   Light, RenderSettings            the sun and its shadows; sky, ambient, fog   (Light.h, …)
//   MuzzleFlash                      a gun's flash, Flash() at each round          (MuzzleFlash.h)
//   DebugDraw                        lines and wire spheres for this frame         (DebugDraw.h)
//   RawImage                         a camera's picture in the interface           (RawImage.h)
//   Frustum, RenderList, StaticBatch, FrameBatch  culling, gathering and batching (…, WorldBatch.h)
//   ForEachColorRun, Font, TextLayout, UiBatch    the interface's text and quads
//   WritePng, ReadPng, IsBlank, ChangedFraction   screenshots                     (Screenshot.h)
//   GraphicsQuality, GraphicsPreset              what each quality draws, auto from the driver
//   GlRenderer, WorldRenderer, RenderSystem       the OpenGL side (fo_render_gl; needs a context)
//   GlProgram, GlTarget                           its programs and frame buffers
//
// The frame's render phase: RenderSystem::Render draws each camera's world (pictures first, the
// sun's shadow map, then the cameras in depth order), then the engine calls OnPostRender hooks,
// then RenderSystem::EndFrame draws the hooks' quads and the interface on top and presents.
#pragma once

#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Font.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MuzzleFlash.h"
#include "platform/render/RawImage.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screenshot.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextMarkup.h"
#include "platform/render/UiBatch.h"

namespace fo {

// Makes Camera, Light, RenderSettings, RawImage and MuzzleFlash known by name to scene data and
// automation scripts (the mesh renderers: RegisterMeshRendererClasses). Harmless to call again.
void RegisterRenderClasses();

}  // namespace fo
