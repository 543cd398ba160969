/*
 * Sorts renderers into a map of grid cells, then merges each cell's meshes into one chunk with
 * AppendRenderer. Build also records each renderer it was given with its material pointer, even
 * one without bounds, because Matches later compares that list entry by entry. Clear raises
 * revision_ and Build begins with it, so one rebuild raises the revision once.
 */
#include "platform/render/StaticBatch.h"

#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace fo {

bool StaticBatch::Matches(std::span<const MeshRenderer* const> renderers) const {
  if (renderers.size() != sources_.size()) return false;
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    // Only pointers are compared, so a renderer that moved or a material edited in place still
    // matches; picking up such a change takes a new Build.
    if (renderers[i] != sources_[i].renderer ||
        renderers[i]->material.get() != sources_[i].material) {
      return false;
    }
  }
  return true;
}

void StaticBatch::Clear() {
  sources_.clear();
  chunks_.clear();
  ++revision_;
}

void StaticBatch::Build(std::span<const MeshRenderer* const> renderers, TextureLayers& layers) {
  Clear();
  // Cells by (column, row); the key (max, max) is the chunk of the large renderers. An ordered
  // map keeps chunks in one order from build to build.
  using Cell = std::pair<long, long>;
  constexpr long kLarge = std::numeric_limits<long>::max();
  std::map<Cell, std::pair<std::vector<const MeshRenderer*>, std::vector<const MeshRenderer*>>>
      cells;
  for (const MeshRenderer* renderer : renderers) {
    sources_.push_back({renderer, renderer->material.get()});
    const Aabb bounds = WorldBounds(*renderer);
    if (bounds.empty()) continue;
    const Vec3 span = bounds.max - bounds.min;
    Cell cell{kLarge, kLarge};
    if (span.x <= cellSize_ && span.z <= cellSize_) {
      const Vec3 centre = bounds.center();
      // Floor, unlike a plain cast, keeps cells equal in size across zero: with a cell size of 50
      // a centre at -10 gives -1, not 0.
      cell = {static_cast<long>(std::floor(centre.x / cellSize_)),
              static_cast<long>(std::floor(centre.z / cellSize_))};
    }
    auto& [casters, others] = cells[cell];
    (renderer->castShadows ? casters : others).push_back(renderer);
  }
  chunks_.reserve(cells.size());
  for (const auto& [cell, members] : cells) {
    StaticChunk& chunk = chunks_.emplace_back();
    const auto add = [&](const MeshRenderer* renderer) {
      AppendRenderer(chunk.geometry, *renderer, layers);
      chunk.layers |= std::uint32_t{1} << renderer->gameObject().layer();
    };
    for (const MeshRenderer* renderer : members.first)
      add(renderer);
    // Read between the two loops, while only casters are in.
    chunk.shadowIndexCount = chunk.geometry.indices.size();
    for (const MeshRenderer* renderer : members.second)
      add(renderer);
  }
}

}  // namespace fo
