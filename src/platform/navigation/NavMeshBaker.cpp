#include "platform/navigation/NavMeshBaker.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace fo {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
  dtFreeNavMesh(mesh);
}

namespace {

// Cells along a tile's side: small enough that region building stays cheap, large enough that
// tile borders (each tile bakes a margin of its neighbours) add little. Measured on the mission
// map: 64 cells cost a fifth more, 256 no less.
constexpr int kTileCells = 128;
constexpr int kVertsPerPoly = DT_VERTS_PER_POLYGON;
// Detour's 32-bit polygon references keep at least this many bits for the tile's salt.
constexpr int kPolyRefBits = 32 - 10;
// Layer partitioning leaves the holes that small boxes (crates) cut in the ground to the polygon
// builder, whose merging grows with the cube of a region's outline: a tile of a few dozen crates
// takes seconds. A tile that meets more boxes than this is partitioned into monotone regions
// instead, which have no holes and cost what the cells cost (longer, thinner polygons). The
// mission map meets at most 7 in a tile; a map with 11 crates in every tile bakes in 1.6 times
// the mission map's time.
constexpr int kMostLayeredBoxes = 12;
// Monotone regions smaller than this many cells join a neighbour, as Recast's own samples do.
constexpr int kMergeRegionArea = 20 * 20;

// Recast reports failures through its context's log; this keeps the first error line.
class BakeContext final : public rcContext {
 public:
  BakeContext() : rcContext(true) { enableTimer(false); }
  std::string error;

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category == RC_LOG_ERROR && error.empty()) error.assign(message, length);
  }
};

// A box seen from above, in the xz plane (Vec2's y is world z).
struct Footprint {
  Vec2 centre{0.0f};
  Vec2 half{0.0f};
  Vec2 right{1.0f, 0.0f};    // the box's local x
  Vec2 forward{0.0f, 1.0f};  // the box's local z
  Vec2 min{0.0f};            // the world-axis bounds
  Vec2 max{0.0f};
  float bottom = 0.0f;
  float top = 0.0f;
  bool axisAligned = true;
};

Footprint FootprintOf(const NavBox& box) {
  Footprint print;
  print.centre = Vec2(box.centre.x, box.centre.z);
  print.half = Vec2(box.size.x, box.size.z) * 0.5f;
  print.bottom = box.centre.y - box.size.y * 0.5f;
  print.top = box.centre.y + box.size.y * 0.5f;
  // Quarter turns only swap the sides; anything else needs the per-cell test.
  const float quarters = box.yaw / 90.0f;
  const float nearest = std::round(quarters);
  if (std::abs(quarters - nearest) < 1e-6f) {
    if (static_cast<long>(nearest) % 2 != 0) std::swap(print.half.x, print.half.y);
  } else {
    const float yaw = glm::radians(box.yaw);
    // A positive yaw turns +z towards +x.
    print.right = Vec2(std::cos(yaw), -std::sin(yaw));
    print.forward = Vec2(std::sin(yaw), std::cos(yaw));
    print.axisAligned = false;
  }
  const Vec2 extent = glm::abs(print.right) * print.half.x + glm::abs(print.forward) * print.half.y;
  print.min = print.centre - extent;
  print.max = print.centre + extent;
  return print;
}

// Whether the open cell square around `centre` overlaps the turned box (separating axes: the
// world axes are already settled by the cell range).
bool CellOverlaps(const Footprint& print, Vec2 centre, float half_cell) {
  const Vec2 offset = centre - print.centre;
  const float reach_right = (std::abs(print.right.x) + std::abs(print.right.y)) * half_cell;
  const float reach_forward = (std::abs(print.forward.x) + std::abs(print.forward.y)) * half_cell;
  return std::abs(glm::dot(offset, print.right)) < print.half.x + reach_right &&
         std::abs(glm::dot(offset, print.forward)) < print.half.y + reach_forward;
}

// The cells whose open square meets [lo, hi) along one axis of a field starting at `origin`.
void CellRange(float lo, float hi, float origin, float cs, int cells, int& first, int& last) {
  first = std::max(0, static_cast<int>(std::floor((lo - origin) / cs)));
  last = std::min(cells - 1, static_cast<int>(std::ceil((hi - origin) / cs)) - 1);
}

// One solid span per covered cell, walkable on top, as rasterising the box would give.
bool AddBoxSpans(rcContext& context, rcHeightfield& field, const Footprint& print,
                 int merge_threshold) {
  int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  CellRange(print.min.x, print.max.x, field.bmin[0], field.cs, field.width, x0, x1);
  CellRange(print.min.y, print.max.y, field.bmin[2], field.cs, field.height, z0, z1);
  const float span_top = field.bmax[1] - field.bmin[1];
  const float bottom = std::max(print.bottom - field.bmin[1], 0.0f);
  const float top = std::min(print.top - field.bmin[1], span_top);
  if (top < 0.0f || bottom > span_top) return true;
  const int span_min = std::clamp(static_cast<int>(std::floor(bottom / field.ch)), 0,
                                  static_cast<int>(RC_SPAN_MAX_HEIGHT));
  const int span_max = std::clamp(static_cast<int>(std::ceil(top / field.ch)), span_min + 1,
                                  static_cast<int>(RC_SPAN_MAX_HEIGHT));
  const float half_cell = field.cs * 0.5f;
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      if (!print.axisAligned) {
        const Vec2 centre(field.bmin[0] + (static_cast<float>(x) + 0.5f) * field.cs,
                          field.bmin[2] + (static_cast<float>(z) + 0.5f) * field.cs);
        if (!CellOverlaps(print, centre, half_cell)) continue;
      }
      if (!rcAddSpan(&context, field, x, z, static_cast<unsigned short>(span_min),
                     static_cast<unsigned short>(span_max), RC_WALKABLE_AREA, merge_threshold)) {
        return false;
      }
    }
  }
  return true;
}

struct BakeGrid {
  rcConfig config{};  // the per-tile settings; bounds filled per tile
  float minX = 0.0f;
  float minZ = 0.0f;
  float minY = 0.0f;
  float maxY = 0.0f;
  int tilesX = 0;
  int tilesZ = 0;
  float tileSide = 0.0f;
};

BakeGrid GridFor(std::span<const Footprint> prints, const NavBakeSettings& settings) {
  BakeGrid grid;
  Vec2 min(prints.front().min), max(prints.front().max);
  grid.minY = prints.front().bottom;
  grid.maxY = prints.front().top;
  for (const Footprint& print : prints) {
    min = glm::min(min, print.min);
    max = glm::max(max, print.max);
    grid.minY = std::min(grid.minY, print.bottom);
    grid.maxY = std::max(grid.maxY, print.top);
  }
  // Room above the highest top for an agent to stand on it.
  grid.maxY += settings.agentHeight;

  rcConfig& config = grid.config;
  config.cs = settings.cellSize;
  config.ch = settings.cellHeight;
  config.walkableSlopeAngle = settings.agentMaxSlope;
  config.walkableHeight =
      std::max(3, static_cast<int>(std::ceil(settings.agentHeight / config.ch)));
  config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
  config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
  config.maxEdgeLen = 0;
  config.maxSimplificationError = 1.3f;
  config.minRegionArea = 8 * 8;
  config.maxVertsPerPoly = kVertsPerPoly;
  config.tileSize = kTileCells;
  config.borderSize = config.walkableRadius + 3;
  config.width = config.tileSize + config.borderSize * 2;
  config.height = config.width;
  config.detailSampleDist = 0.0f;
  config.detailSampleMaxError = 0.0f;

  grid.minX = min.x;
  grid.minZ = min.y;
  grid.tileSide = static_cast<float>(kTileCells) * config.cs;
  grid.tilesX = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / grid.tileSide)));
  grid.tilesZ = std::max(1, static_cast<int>(std::ceil((max.y - min.y) / grid.tileSide)));
  return grid;
}

// Bakes one tile into Detour's tile format; an empty result (no data) when nothing in it is
// walkable.
bool BakeTile(BakeContext& context, const BakeGrid& grid, std::span<const Footprint> prints,
              int tile_x, int tile_z, NavTile& out) {
  rcConfig config = grid.config;
  const float margin = static_cast<float>(config.borderSize) * config.cs;
  config.bmin[0] = grid.minX + static_cast<float>(tile_x) * grid.tileSide - margin;
  config.bmin[1] = grid.minY;
  config.bmin[2] = grid.minZ + static_cast<float>(tile_z) * grid.tileSide - margin;
  config.bmax[0] = grid.minX + static_cast<float>(tile_x + 1) * grid.tileSide + margin;
  config.bmax[1] = grid.maxY;
  config.bmax[2] = grid.minZ + static_cast<float>(tile_z + 1) * grid.tileSide + margin;

  rcHeightfield field;
  if (!rcCreateHeightfield(&context, field, config.width, config.height, config.bmin, config.bmax,
                           config.cs, config.ch)) {
    return false;
  }
  int boxes = 0;
  for (const Footprint& print : prints) {
    if (print.max.x <= config.bmin[0] || print.min.x >= config.bmax[0] ||
        print.max.y <= config.bmin[2] || print.min.y >= config.bmax[2]) {
      continue;
    }
    if (!AddBoxSpans(context, field, print, config.walkableClimb)) return false;
    ++boxes;
  }
  if (boxes == 0) return true;

  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, field);
  // A box top's rim is a ledge; eroding by the agent's radius takes it off already, so the ledge
  // pass (a fifth of the bake) is needed only for agents thinner than a cell.
  if (config.walkableRadius == 0) {
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, field);
  }
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, field);

  rcCompactHeightfield compact;
  if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, field,
                                 compact)) {
    return false;
  }
  if (config.walkableRadius > 0 && !rcErodeWalkableArea(&context, config.walkableRadius, compact)) {
    return false;
  }
  // Layer partitioning: polygons nearly as good as the watershed's, at a third of its cost.
  const bool regions =
      boxes > kMostLayeredBoxes
          ? rcBuildRegionsMonotone(&context, compact, config.borderSize, config.minRegionArea,
                                   kMergeRegionArea)
          : rcBuildLayerRegions(&context, compact, config.borderSize, config.minRegionArea);
  if (!regions) return false;
  rcContourSet contours;
  if (!rcBuildContours(&context, compact, config.maxSimplificationError, config.maxEdgeLen,
                       contours)) {
    return false;
  }
  if (contours.nconts == 0) return true;
  rcPolyMesh polys;
  if (!rcBuildPolyMesh(&context, contours, config.maxVertsPerPoly, polys)) return false;
  if (polys.npolys == 0) return true;
  for (int i = 0; i < polys.npolys; ++i)
    polys.flags[i] = polys.areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams params{};
  params.verts = polys.verts;
  params.vertCount = polys.nverts;
  params.polys = polys.polys;
  params.polyAreas = polys.areas;
  params.polyFlags = polys.flags;
  params.polyCount = polys.npolys;
  params.nvp = polys.nvp;
  // No detail mesh: every polygon lies flat on a box top, so Detour's own triangulation of it
  // gives the exact heights.
  params.walkableHeight = static_cast<float>(config.walkableHeight) * config.ch;
  params.walkableRadius = static_cast<float>(config.walkableRadius) * config.cs;
  params.walkableClimb = static_cast<float>(config.walkableClimb) * config.ch;
  params.tileX = tile_x;
  params.tileY = tile_z;
  rcVcopy(params.bmin, polys.bmin);
  rcVcopy(params.bmax, polys.bmax);
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    context.error = "a tile's polygons could not be packed for Detour";
    return false;
  }
  out.polys = polys.npolys;
  return true;
}

int BitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count)
    ++bits;
  return bits;
}

// The mesh's layout: the grid's origin and tile side, and room for the tiles' number and their
// largest polygon count in Detour's polygon references.
bool LayOut(const BakeGrid& grid, NavTiles& baked, std::string& error) {
  int most_polys = 1;
  for (const NavTile& tile : baked.tiles)
    most_polys = std::max(most_polys, tile.polys);
  const int tile_count = static_cast<int>(baked.tiles.size());
  if (BitsFor(tile_count) + BitsFor(most_polys) > kPolyRefBits) {
    error = "the level is too large for one navigation mesh (" + std::to_string(tile_count) +
            " tiles of up to " + std::to_string(most_polys) + " polygons)";
    return false;
  }
  dtNavMeshParams& params = baked.params;
  params = dtNavMeshParams{};
  params.orig[0] = grid.minX;
  params.orig[1] = grid.minY;
  params.orig[2] = grid.minZ;
  params.tileWidth = grid.tileSide;
  params.tileHeight = grid.tileSide;
  params.maxTiles = 1 << BitsFor(tile_count);
  params.maxPolys = 1 << BitsFor(most_polys);
  return true;
}

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

std::string CheckBakeInput(std::span<const NavBox> boxes, const NavBakeSettings& settings) {
  if (!(settings.cellSize > 0.0f) || !(settings.cellHeight > 0.0f) ||
      !(settings.agentHeight > 0.0f) || !(settings.agentRadius >= 0.0f) ||
      !(settings.agentMaxClimb >= 0.0f) ||
      !(settings.agentMaxSlope >= 0.0f && settings.agentMaxSlope < 90.0f) ||
      !std::isfinite(settings.cellSize + settings.cellHeight + settings.agentHeight +
                     settings.agentRadius + settings.agentMaxClimb)) {
    return "bake settings out of range (cells and agent height above 0, radius and climb not "
           "negative, slope from 0 to below 90 degrees)";
  }
  if (boxes.empty()) return "no level geometry to bake";
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const NavBox& box = boxes[i];
    if (!Finite(box.centre) || !Finite(box.size) || !std::isfinite(box.yaw) ||
        !(box.size.x > 0.0f && box.size.y > 0.0f && box.size.z > 0.0f)) {
      return "box " + std::to_string(i) + " has a size not above 0 or a value that is not a number";
    }
  }
  return {};
}

NavTiles::NavTiles(NavTiles&& other) noexcept
    : params(other.params), tiles(std::move(other.tiles)) {
  other.tiles.clear();
}

NavTiles& NavTiles::operator=(NavTiles&& other) noexcept {
  if (this != &other) {
    Free();
    params = other.params;
    tiles = std::move(other.tiles);
    other.tiles.clear();
  }
  return *this;
}

void NavTiles::Free() {
  for (NavTile& tile : tiles)
    dtFree(tile.data);
  tiles.clear();
}

bool BakeNavTiles(std::span<const NavBox> boxes, const NavBakeSettings& settings, NavTiles& baked,
                  std::string& error) {
  baked.Free();
  error = CheckBakeInput(boxes, settings);
  if (!error.empty()) return false;
  std::vector<Footprint> prints;
  prints.reserve(boxes.size());
  for (const NavBox& box : boxes)
    prints.push_back(FootprintOf(box));
  const BakeGrid grid = GridFor(prints, settings);

  BakeContext context;
  baked.tiles.reserve(static_cast<std::size_t>(grid.tilesX) * grid.tilesZ);
  for (int z = 0; z < grid.tilesZ; ++z) {
    for (int x = 0; x < grid.tilesX; ++x) {
      NavTile tile;
      if (!BakeTile(context, grid, prints, x, z, tile)) {
        error = "navigation bake failed: " +
                (context.error.empty() ? std::string("out of memory") : context.error);
        baked.Free();
        return false;
      }
      if (tile.data != nullptr) baked.tiles.push_back(tile);
    }
  }
  if (baked.tiles.empty()) {
    error = "nothing in the level is walkable for an agent of this size";
    return false;
  }
  if (!LayOut(grid, baked, error)) {
    baked.Free();
    return false;
  }
  return true;
}

NavMeshPtr AssembleNavMesh(NavTiles& tiles, std::string& error) {
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&tiles.params))) {
    error = "Detour could not set up the navigation mesh";
    tiles.Free();
    return nullptr;
  }
  bool refused = false;
  for (NavTile& tile : tiles.tiles) {
    if (refused ||
        dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      refused = true;
      continue;  // freed below
    }
    tile.data = nullptr;  // the mesh owns it now
  }
  tiles.Free();
  if (refused) {
    error = "Detour refused a baked tile";
    return nullptr;
  }
  return mesh;
}

NavMeshPtr BakeNavMesh(std::span<const NavBox> boxes, const NavBakeSettings& settings,
                       std::string& error) {
  NavTiles tiles;
  if (!BakeNavTiles(boxes, settings, tiles, error)) return nullptr;
  return AssembleNavMesh(tiles, error);
}

}  // namespace fo
