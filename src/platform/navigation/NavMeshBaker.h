// Recast's side of the navigation service: a level's upright boxes made into a tiled Detour
// navigation mesh. Private to this folder.
//
// The boxes go straight into each tile's height field as solid spans, no triangles: every box top
// is flat, so a span per covered cell is what rasterising its twelve triangles would give, at a
// fraction of the cost. Small tiles keep Recast's region and contour passes cheap on a large map.
#pragma once

#include <DetourNavMesh.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/navigation/Navigation.h"

namespace fo {

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// What the baker makes of the same boxes and settings changes with this number: it is part of a
// kept mesh's key, so that a mesh an older baker made is never taken for this one's. Raise it
// with every change to the bake.
inline constexpr std::uint32_t kNavBakerVersion = 2;

// A tile in Detour's format, allocated by dtAlloc (the mesh frees it once it has taken it).
struct NavTile {
  unsigned char* data = nullptr;
  int size = 0;
  int polys = 0;
};

// A baked mesh before Detour takes it: its layout and its tiles, which it owns.
class NavTiles {
 public:
  NavTiles() = default;
  NavTiles(NavTiles&& other) noexcept;
  NavTiles& operator=(NavTiles&& other) noexcept;
  ~NavTiles() { Free(); }
  void Free();

  dtNavMeshParams params{};
  std::vector<NavTile> tiles;
};

// Why a box set or settings cannot be baked, or empty when they can.
std::string CheckBakeInput(std::span<const NavBox> boxes, const NavBakeSettings& settings);

// Bakes the tiles of these boxes; false with the reason in `error` (bad input, nothing walkable,
// a map too large for the mesh's polygon references).
bool BakeNavTiles(std::span<const NavBox> boxes, const NavBakeSettings& settings, NavTiles& baked,
                  std::string& error);
// Hands the tiles to a new Detour mesh (they are gone from `tiles` either way); null with the
// reason when Detour refuses them.
NavMeshPtr AssembleNavMesh(NavTiles& tiles, std::string& error);
// Both in one.
NavMeshPtr BakeNavMesh(std::span<const NavBox> boxes, const NavBakeSettings& settings,
                       std::string& error);

}  // namespace fo
