// Recast's side of the navigation service: a level's upright boxes made into a tiled Detour
// navigation mesh. Private to this folder.
//
// The boxes go straight into each tile's height field as solid spans, no triangles: every box top
// is flat, so a span per covered cell is what rasterising its twelve triangles would give, at a
// fraction of the cost. Small tiles keep Recast's region and contour passes cheap on a large map.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/navigation/Navigation.h"

class dtNavMesh;

namespace fo {

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Why a box set or settings cannot be baked, or empty when they can.
std::string CheckBakeInput(std::span<const NavBox> boxes, const NavBakeSettings& settings);

// The mesh of these boxes, or null with the reason in `error` (bad input, nothing walkable, a map
// too large for the mesh's polygon references).
NavMeshPtr BakeNavMesh(std::span<const NavBox> boxes, const NavBakeSettings& settings,
                       std::string& error);

}  // namespace fo
