// The textures of the world's surfaces, painted in code as the front end's pictures are: brick,
// concrete, sandstone, the outer wall's blocks, plank crates, grass and dirt, roofs, windows and
// doors, and the soldiers' camouflage. Each is painted from a base colour (the map material's),
// repeats seamlessly across its edges, and is laid at world scale by the material's tiling (a
// brick texture covers 0.9 m by 0.6 m: four bricks across, eight courses up).
//
// Only runs that draw paint them: until EnableSurfaceArt, every texture asked for is none, so
// headless runs, tests and benchmarks build missions without the cost. Each texture is painted
// once per name and colour and shared for the rest of the run.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/math/Vector.h"
#include "platform/render/Texture.h"

namespace fo {

inline constexpr std::array<std::string_view, 11> kSurfaceTextures{
    "brick", "blocks", "sandstone", "concrete", "planks", "grass",
    "roof",  "window", "door",      "camo",     "metal"};

// Header-only, so that what reads the map's names (its fuzzer too) needs no painting.
inline bool IsSurfaceTexture(std::string_view name) {
  for (std::string_view known : kSurfaceTextures) {
    if (known == name) return true;
  }
  return false;
}

void EnableSurfaceArt();
// The named texture painted from that colour; none for an unknown name or before
// EnableSurfaceArt.
std::shared_ptr<const Texture> SurfaceTexture(std::string_view name, Vec4 colour);

// Paints one texture, whatever EnableSurfaceArt says (tests look at the pixels).
Texture PaintSurface(std::string_view name, Vec4 colour, int size);

}  // namespace fo
