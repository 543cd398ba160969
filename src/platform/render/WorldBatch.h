// The world's geometry as the GPU takes it: every mesh renderer's triangles moved into world
// space, with its material's colour, texture layer and light settings in each vertex, so that
// one draw takes any number of renderers of any materials. The static batch (StaticBatch.h)
// does this once for level geometry; FrameBatch does it each frame for what moves (soldiers,
// the firearm in hand, flashes).
//
// No GL here: textures get their layer from TextureLayers, which the GL renderer implements and
// tests fake. Vertex layouts below must stay in step with the world shaders (WorldRenderer.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"

namespace fo {

class MeshRenderer;

struct WorldVertex {
  Vec3 position{0.0f};  // world
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec2 uv{0.0f};
  std::uint32_t color = 0xFFFFFFFFu;  // RGBA, 8 bits each, red in the lowest byte
  std::uint8_t layer = 0;             // texture layer; 0 is plain white
  std::uint8_t variation = 0;         // Material::variation × 255
  std::uint8_t unlit = 0;             // 1: drawn at its colour, whatever the light
  std::uint8_t spare = 0;
};
static_assert(sizeof(WorldVertex) == 40, "the world shaders' vertex layout expects 40 bytes");

// Where each texture sits in the renderer's texture array.
class TextureLayers {
 public:
  virtual ~TextureLayers() = default;
  // The layer of the texture (uploaded on first use, and kept while anything else holds it);
  // 0, plain white, for none or when there is no room.
  virtual std::uint8_t LayerOf(const std::shared_ptr<const Texture>& texture) = 0;
};

// Triangles and the bounds they fill.
struct Geometry {
  std::vector<WorldVertex> vertices;
  std::vector<std::uint32_t> indices;
  Aabb bounds = Aabb::Empty();

  void Clear();
};

// Adds the renderer's mesh at its draw placement; nothing for a renderer without a mesh.
void AppendRenderer(Geometry& into, const MeshRenderer& renderer, TextureLayers& layers);
// The renderer's world bounds (empty without a mesh).
Aabb WorldBounds(const MeshRenderer& renderer);

// One frame's moving geometry, in three lists by how it blends (each one draw). Keeps its
// storage from frame to frame, so that a steady frame allocates nothing.
class FrameBatch {
 public:
  void Begin();
  // Room in the opaque lists for this much geometry (every opaque renderer a view could take),
  // so that a view taking in more of it than ever before allocates nothing. Keeps what it has
  // when that is enough.
  void Reserve(std::size_t vertices, std::size_t indices);
  // Adds the renderer when its bounds meet one of the two frustums (the view, and the shadow
  // volume when casting shadows); returns whether it was taken.
  bool Add(const MeshRenderer& renderer, const Frustum& view, const Frustum* shadow,
           TextureLayers& layers);
  // Joins the non-casting opaque triangles behind the casters. Call once after the last Add.
  void Finish();

  const Geometry& opaque() const { return opaque_; }
  const Geometry& alpha() const { return alpha_; }
  const Geometry& additive() const { return additive_; }
  // Opaque triangles that cast shadows come first: this many indices of opaque().
  std::size_t shadowIndexCount() const { return shadowIndices_; }

 private:
  Geometry opaque_;
  Geometry alpha_;
  Geometry additive_;
  Geometry staging_;  // non-casting opaque triangles, joined after the casters
  std::size_t shadowIndices_ = 0;
};

}  // namespace fo
