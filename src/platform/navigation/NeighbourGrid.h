// The agents as they stand at the start of a step, sorted into square cells so that each finds
// those near it without looking at every other. Private to this folder.
//
// Cells are hashed into a table sized to the agents, not laid over the map: the grid needs no
// bounds and costs the same on any map. It is rebuilt each step (a counting sort, a few
// nanoseconds an agent); what it holds is a copy, so agents moving during the step see one
// another as they were when it began, whatever order they move in.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace fo {

class NeighbourGrid {
 public:
  struct Entry {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float velocityX = 0.0f;  // its velocity now
    float velocityZ = 0.0f;
    float wantedX = 0.0f;  // the velocity it wants this step
    float wantedZ = 0.0f;
    float radius = 0.0f;
    float height = 0.0f;
    int agent = -1;
    std::int32_t cellX = 0;
    std::int32_t cellZ = 0;
  };

  // Empties the grid for a step whose searches reach no farther than `cell_size` (> 0).
  void Begin(float cell_size);
  void Add(Entry entry);
  // Sorts what was added into its cells; searches are answered from then on. Allocates only
  // when there are more agents than ever before.
  void Finish();

  // Calls visit(entry) for each entry within `reach` of (x, z) across the ground (the agent at
  // that point included). `reach` is at most the cell size.
  template <class Visit>
  void ForEachNear(float x, float z, float reach, Visit&& visit) const {
    const std::int32_t cell_x = CellOf(x);
    const std::int32_t cell_z = CellOf(z);
    const float reach_squared = reach * reach;
    for (std::int32_t dz = -1; dz <= 1; ++dz) {
      for (std::int32_t dx = -1; dx <= 1; ++dx) {
        const std::uint32_t bucket = BucketOf(cell_x + dx, cell_z + dz);
        for (std::uint32_t i = starts_[bucket]; i < starts_[bucket + 1]; ++i) {
          const Entry& entry = sorted_[i];
          // Other cells share the bucket now and then; each cell is visited once.
          if (entry.cellX != cell_x + dx || entry.cellZ != cell_z + dz) continue;
          const float ox = entry.x - x;
          const float oz = entry.z - z;
          if (ox * ox + oz * oz <= reach_squared) visit(entry);
        }
      }
    }
  }

 private:
  std::int32_t CellOf(float coordinate) const {
    return static_cast<std::int32_t>(std::floor(coordinate * inverseCell_));
  }
  std::uint32_t BucketOf(std::int32_t cell_x, std::int32_t cell_z) const {
    const auto hash = static_cast<std::uint32_t>(cell_x) * 73856093u ^
                      static_cast<std::uint32_t>(cell_z) * 19349663u;
    return hash & mask_;
  }

  float inverseCell_ = 1.0f;
  std::uint32_t mask_ = 0;
  std::vector<Entry> added_;
  std::vector<Entry> sorted_;
  std::vector<std::uint32_t> starts_ = {0, 0};  // bucket b holds sorted_[starts_[b], starts_[b+1])
};

}  // namespace fo
