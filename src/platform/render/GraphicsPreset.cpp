/*
 * Turns a quality wish and the driver's renderer string into the settings to draw with.
 * PresetForRenderer joins the steps: the wish is resolved to a concrete quality, that quality's
 * table entry is fetched, and the entry is adjusted for software rasterisers. The functions keep
 * no state, so the same wish and string give the same preset.
 */
#include "platform/render/GraphicsPreset.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace fo {
namespace {

// Words of GL_RENDERER strings that only software rasterisers carry: "llvmpipe (LLVM 15.0.6,
// 256 bits)", "softpipe", "Software Rasterizer" (Mesa's swrast), "Apple Software Renderer",
// "Google SwiftShader" and ANGLE's "... SwiftShader Device ...", "GDI Generic" (Windows' own
// OpenGL 1.1) and "Microsoft Basic Render Driver" (WARP under ANGLE); Vulkan's lavapipe under
// zink reports "zink (lavapipe)" or names llvmpipe.
constexpr std::array<std::string_view, 9> kSoftwareWords{
    "llvmpipe",          "softpipe",    "swrast",      "software rasterizer",
    "software renderer", "swiftshader", "gdi generic", "basic render driver",
    "lavapipe"};

// Searches for the word anywhere in the text, lowering both sides, so "llvmpipe (LLVM 15.0.6, 256
// bits)" matches "llvmpipe".
bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
  const auto lower = [](char c) {
    // A plain char may be negative, which tolower does not accept, hence the cast to unsigned char
    // first.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  return std::search(text.begin(), text.end(), word.begin(), word.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

}  // namespace

GraphicsPreset PresetFor(GraphicsQuality quality) {
  switch (quality) {
    case GraphicsQuality::Low:
      return {.quality = GraphicsQuality::Low,
              .anisotropy = 1.0f,
              .blendMipLevels = false,
              .shadowMapSize = 0,
              .shadowTaps = 0,
              .renderScale = 0.5f,
              .cloudLayers = 0,
              .surfaceNoiseLayers = 0};
    case GraphicsQuality::Medium:
      return {.quality = GraphicsQuality::Medium,
              .anisotropy = 4.0f,
              .blendMipLevels = true,
              .shadowMapSize = 1024,
              .shadowTaps = 1,
              .renderScale = 1.0f,
              .cloudLayers = 2,
              .surfaceNoiseLayers = 1};
    case GraphicsQuality::High:
    case GraphicsQuality::Auto:
      // Auto shares High's exit and gets the values after the switch, whose quality field says
      // High, so a returned preset never carries Auto.
      break;
  }
  return {.quality = GraphicsQuality::High,
          .anisotropy = 8.0f,
          .blendMipLevels = true,
          .shadowMapSize = 2048,
          .shadowTaps = 4,
          .renderScale = 1.0f,
          .cloudLayers = 3,
          .surfaceNoiseLayers = 2};
}

std::string DescribePreset(const GraphicsPreset& preset) {
  std::string text;
  // The fraction is dropped, so any value below 2 is worded as no anisotropic filtering.
  const int anisotropy = static_cast<int>(preset.anisotropy);
  text += anisotropy > 1 ? "anisotropic filtering " + std::to_string(anisotropy) + "x"
                         : "no anisotropic filtering";
  text += preset.blendMipLevels ? ", trilinear mipmaps" : ", bilinear mipmaps";
  text += preset.shadowMapSize > 0
              ? ", shadows of " + std::to_string(preset.shadowMapSize) + " texels with " +
                    std::to_string(preset.shadowTaps) + (preset.shadowTaps == 1 ? " tap" : " taps")
              : ", no shadows";
  // Rounded rather than truncated, so that a scale whose product falls just short of a whole
  // percent is not reported one too low; 0.5 gives 50%.
  text += ", the world at " + std::to_string(std::lround(preset.renderScale * 100.0f)) +
          "% of the frame";
  text += preset.cloudLayers > 0 ? ", " + std::to_string(preset.cloudLayers) + " cloud layers"
                                 : ", a clear sky";
  text += preset.surfaceNoiseLayers > 0
              ? ", " + std::to_string(preset.surfaceNoiseLayers) + " surface noise layers"
              : ", no surface noise";
  return text;
}

bool IsSoftwareRenderer(std::string_view glRenderer) {
  for (std::string_view word : kSoftwareWords) {
    if (ContainsIgnoringCase(glRenderer, word)) return true;
  }
  return false;
}

// The renderer string matters only for Auto; a player who asks for High on a software rasteriser
// keeps High.
GraphicsQuality ResolveGraphicsQuality(GraphicsQuality wish, std::string_view glRenderer) {
  if (wish != GraphicsQuality::Auto) return wish;
  return IsSoftwareRenderer(glRenderer) ? GraphicsQuality::Low : GraphicsQuality::High;
}

GraphicsPreset PresetForRenderer(GraphicsQuality wish, std::string_view glRenderer) {
  GraphicsPreset preset = PresetFor(ResolveGraphicsQuality(wish, glRenderer));
  // The string is tested again because an explicit wish bypasses the test in
  // ResolveGraphicsQuality. High on llvmpipe arrives here with anisotropy 8 and leaves with 1, its
  // 2048-texel shadows and 3 cloud layers untouched; Auto there has already become Low, whose
  // anisotropy is 1 anyway.
  if (IsSoftwareRenderer(glRenderer)) preset.anisotropy = 1.0f;
  return preset;
}

}  // namespace fo
