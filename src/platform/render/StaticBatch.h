// Level geometry merged once into a few large chunks: the ground is cut into square cells and
// every static renderer joins the chunk of the cell its centre lies in, whatever its material
// (each vertex carries its own), so a chunk is one draw and a view that sees a quarter of the
// map draws about a quarter of the chunks. Renderers larger than a cell (the ground, the outer
// walls) share one chunk of their own, seen from everywhere.
//
// The batch remembers what it was built from (each renderer and its material, in order), so the
// renderer can tell from one cheap comparison a frame whether something static was shown,
// hidden or dressed differently, and only then build again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/WorldBatch.h"

namespace fo {

struct StaticChunk {
  Geometry geometry;
  // The triangles of renderers that cast shadows come first: this many indices.
  std::size_t shadowIndexCount = 0;
  std::uint32_t layers = 0;  // bit n: a renderer on layer n is in the chunk
};

class StaticBatch {
 public:
  explicit StaticBatch(float cellSize = 50.0f) : cellSize_(cellSize) {}

  // Whether the batch was built from exactly these renderers wearing their present materials.
  bool Matches(std::span<const MeshRenderer* const> renderers) const;
  void Build(std::span<const MeshRenderer* const> renderers, TextureLayers& layers);
  void Clear();

  const std::vector<StaticChunk>& chunks() const { return chunks_; }
  // Rises with every build, so whoever keeps copies on the GPU knows to refresh them.
  std::uint64_t revision() const { return revision_; }
  float cellSize() const { return cellSize_; }

 private:
  struct Source {
    const MeshRenderer* renderer;
    const Material* material;
  };

  float cellSize_;
  std::vector<Source> sources_;
  std::vector<StaticChunk> chunks_;
  std::uint64_t revision_ = 0;
};

}  // namespace fo
