// What each graphics quality draws, and "auto" resolved from the GL driver's renderer string.
// Software rasterisers (Mesa's llvmpipe, softpipe and swrast, SwiftShader, Windows' GDI and
// WARP) shade every pixel on the processor, so auto gives them low; a GPU gets high. On a
// software rasteriser no preset samples anisotropically: llvmpipe's anisotropic filter runs
// for a minute and more over a textured quad seen edge-on (a muzzle flash along the line of
// sight), whatever the number of samples asked for. GL-free, so that the choice is tested
// without a context.
#pragma once

#include <string>
#include <string_view>

#include "platform/render/GraphicsQuality.h"

namespace fo {

struct GraphicsPreset {
  GraphicsQuality quality = GraphicsQuality::High;  // low, medium or high, never auto
  // The most texture samples taken along a surface seen edge-on; 1 is plain filtering. On a
  // software rasteriser this is most of a frame's cost at 8.
  float anisotropy = 1.0f;
  bool blendMipLevels = true;  // trilinear filtering; otherwise the nearest level, bilinear
  int shadowMapSize = 0;       // texels across the sun's shadow map; 0: no shadows
  int shadowTaps = 0;          // comparisons per pixel, each filtered over 2 x 2 texels: 1 or 4
  // The world's picture against the frame's size (0 to 1]; the interface is always drawn at
  // the frame's full size, so that text stays sharp.
  float renderScale = 1.0f;
  int cloudLayers = 0;         // noise octaves of the sky's clouds; 0: a clear sky
  int surfaceNoiseLayers = 0;  // octaves of the slow brightness that breaks up textures' repeats
};

// The preset of low, medium or high; auto is taken as high (resolve it first).
GraphicsPreset PresetFor(GraphicsQuality quality);

// What the preset draws, in words for the log ("anisotropic filtering 8x, trilinear mipmaps,
// ...").
std::string DescribePreset(const GraphicsPreset& preset);

// Whether GL_RENDERER names a rasteriser that runs on the processor (any case).
bool IsSoftwareRenderer(std::string_view glRenderer);

// The wish made concrete: auto is low on a software rasteriser and high elsewhere; a preset
// stays itself.
GraphicsQuality ResolveGraphicsQuality(GraphicsQuality wish, std::string_view glRenderer);

// What the renderer draws for the wish on this driver: the resolved quality's preset, without
// anisotropic filtering on a software rasteriser.
GraphicsPreset PresetForRenderer(GraphicsQuality wish, std::string_view glRenderer);

}  // namespace fo
