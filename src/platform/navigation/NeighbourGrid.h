// The agents as they stand at the start of a step, sorted into square cells so that each finds
// those near it without looking at every other. Private to this folder.
//
// The cells cover the ground the agents stand on this step, row by row, so the three cells of a
// row next to an agent's hold one run of entries: a search reads three runs, with no hashing and
// no cells to tell apart. It is rebuilt each step (a counting sort, a few nanoseconds an agent);
// what it holds is a copy, so agents moving during the step see one another as they were when
// it began, whatever order they move in.
#pragma once

#include <algorithm>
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
  };

  // Empties the grid for the next step.
  void Begin() { added_.clear(); }
  void Add(const Entry& entry) { added_.push_back(entry); }
  // Sorts what was added into its cells, for searches that reach no farther than `reach` (> 0);
  // they are answered from then on. Allocates only when there are more agents, or more cells,
  // than ever before.
  void Finish(float reach);

  // Calls visit(entry) for each entry within `reach` of (x, z) across the ground (the agent at
  // that point included). `reach` is at most the one given to Finish.
  template <class Visit>
  void ForEachNear(float x, float z, float reach, Visit&& visit) const {
    if (sorted_.empty()) return;
    const int column = Cell(x - minX_, columns_);
    const int row = Cell(z - minZ_, rows_);
    const int first_column = std::max(column - 1, 0);
    const int last_column = std::min(column + 1, columns_ - 1);
    const float reach_squared = reach * reach;
    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, rows_ - 1); ++r) {
      const std::size_t start = starts_[static_cast<std::size_t>(r * columns_ + first_column)];
      const std::size_t end = starts_[static_cast<std::size_t>(r * columns_ + last_column + 1)];
      for (std::size_t i = start; i < end; ++i) {
        const Entry& entry = sorted_[i];
        const float ox = entry.x - x;
        const float oz = entry.z - z;
        if (ox * ox + oz * oz <= reach_squared) visit(entry);
      }
    }
  }

 private:
  int Cell(float offset, int cells) const {
    return std::clamp(static_cast<int>(offset * inverseCell_), 0, cells - 1);
  }

  float inverseCell_ = 1.0f;
  float minX_ = 0.0f;
  float minZ_ = 0.0f;
  int columns_ = 1;
  int rows_ = 1;
  std::vector<Entry> added_;
  std::vector<Entry> sorted_;
  // Cell c (row by row) holds sorted_[starts_[c], starts_[c + 1]).
  std::vector<std::uint32_t> starts_;
};

}  // namespace fo
