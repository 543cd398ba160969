// A surface's look as the scene describes it: a name, a base colour, and optionally a texture
// with the way it is laid on the surface, shared read-only by every renderer that uses it. Data
// only: a renderer decides how to draw it; the game and scripts know a material by its name
// (the uniforms an enemy wears).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Vector.h"
#include "platform/render/Texture.h"

namespace fo {

// How a texture is laid on a surface: by the mesh's own coordinates (once over each face of a
// box, a crate's planks), or by the world's metres (a brick wall keeps its bricks' size however
// long the wall is).
enum class TextureMapping : std::uint8_t { kMesh, kWorld };

// Opaque surfaces hide what lies behind; alpha-blended ones cover it by their alpha; additive
// ones brighten it (flashes and glows), and neither writes depth.
enum class MaterialBlend : std::uint8_t { kOpaque, kAlpha, kAdditive };

struct Material {
  std::string name;
  Vec4 color{1.0f};  // RGBA, 0..1; multiplies the texture
  std::shared_ptr<const Texture> texture;
  TextureMapping mapping = TextureMapping::kMesh;
  // kMesh: repeats of the texture over the mesh's coordinates (1: once over a box face);
  // kWorld: metres one repeat covers, across and up the surface.
  Vec2 tiling{1.0f};
  MaterialBlend blend = MaterialBlend::kOpaque;
  bool unlit = false;      // its colour as it is, whatever the light (flashes, markers)
  float variation = 0.0f;  // 0..1: slow changes of brightness over the world, against tiling
};

std::shared_ptr<const Material> MakeMaterial(std::string name, Vec4 color);

// A material as a field's text: its name, "none" when there is none. Text sets only "none": a
// name alone does not say what colour it stands for.
std::string FieldText(const std::shared_ptr<const Material>& material);
bool ParseFieldText(std::shared_ptr<const Material>& material, std::string_view text);

}  // namespace fo
