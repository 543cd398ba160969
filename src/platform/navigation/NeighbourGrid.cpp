#include "platform/navigation/NeighbourGrid.h"

#include <cmath>

namespace fo {
namespace {

// Cells per agent at most: agents spread far apart get cells wider than their reach rather than
// a table larger than this.
constexpr float kMostCellsPerAgent = 16.0f;
constexpr float kLeastCells = 256.0f;

}  // namespace

void NeighbourGrid::Finish(float reach) {
  sorted_.resize(added_.size());
  if (added_.empty()) return;
  float max_x = added_.front().x;
  float max_z = added_.front().z;
  minX_ = max_x;
  minZ_ = max_z;
  for (const Entry& entry : added_) {
    minX_ = std::min(minX_, entry.x);
    minZ_ = std::min(minZ_, entry.z);
    max_x = std::max(max_x, entry.x);
    max_z = std::max(max_z, entry.z);
  }
  const float width = max_x - minX_;
  const float depth = max_z - minZ_;
  const float most_cells =
      std::max(kLeastCells, kMostCellsPerAgent * static_cast<float>(added_.size()));
  const float cell = std::max(reach, std::sqrt(width * depth / most_cells));
  // Also when one side is long and the other nothing.
  const float side = std::max(cell, std::max(width, depth) / most_cells);
  inverseCell_ = 1.0f / side;
  columns_ = static_cast<int>(width * inverseCell_) + 1;
  rows_ = static_cast<int>(depth * inverseCell_) + 1;
  const auto cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  // However these agents spread out, the table needs no more than 3 × most_cells + 1 cells (each
  // side holds at most most_cells, their product at most most_cells): room for that many at once,
  // so that agents walking apart later never grow it in the middle of play.
  const auto most_ever = static_cast<std::size_t>(3.0f * most_cells) + 2;
  if (starts_.capacity() < most_ever) starts_.reserve(most_ever);
  if (starts_.size() < cells + 1) starts_.resize(cells + 1);
  std::fill_n(starts_.begin(), cells + 1, 0u);
  const auto cell_of = [&](const Entry& entry) {
    return static_cast<std::size_t>(Cell(entry.z - minZ_, rows_) * columns_ +
                                    Cell(entry.x - minX_, columns_));
  };
  for (const Entry& entry : added_)
    ++starts_[cell_of(entry) + 1];
  for (std::size_t c = 1; c <= cells; ++c)
    starts_[c] += starts_[c - 1];
  // starts_[c] runs ahead as cell c fills, ending where cell c + 1 begins; moved back after.
  for (const Entry& entry : added_)
    sorted_[starts_[cell_of(entry)]++] = entry;
  for (std::size_t c = cells; c > 0; --c)
    starts_[c] = starts_[c - 1];
  starts_[0] = 0;
}

}  // namespace fo
