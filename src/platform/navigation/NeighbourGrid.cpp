#include "platform/navigation/NeighbourGrid.h"

#include <algorithm>
#include <bit>

namespace fo {
namespace {

// Buckets per agent: few enough to stay in cache, enough that cells seldom share one.
constexpr std::size_t kBucketsPerAgent = 2;
constexpr std::size_t kLeastBuckets = 64;

}  // namespace

void NeighbourGrid::Begin(float cell_size) {
  inverseCell_ = 1.0f / cell_size;
  added_.clear();
}

void NeighbourGrid::Add(Entry entry) {
  entry.cellX = CellOf(entry.x);
  entry.cellZ = CellOf(entry.z);
  added_.push_back(entry);
}

void NeighbourGrid::Finish() {
  const std::size_t buckets =
      std::bit_ceil(std::max(kLeastBuckets, added_.size() * kBucketsPerAgent));
  // The table only grows, so a steady crowd sorts into the same storage every step.
  if (starts_.size() < buckets + 1) starts_.resize(buckets + 1);
  mask_ = static_cast<std::uint32_t>(starts_.size() - 2);
  std::fill(starts_.begin(), starts_.end(), 0u);
  for (const Entry& entry : added_)
    ++starts_[BucketOf(entry.cellX, entry.cellZ) + 1];
  for (std::size_t b = 1; b < starts_.size(); ++b)
    starts_[b] += starts_[b - 1];
  sorted_.resize(added_.size());
  // starts_[b] runs ahead as bucket b fills, and ends where bucket b + 1 begins; shifted back
  // by one bucket afterwards.
  for (const Entry& entry : added_)
    sorted_[starts_[BucketOf(entry.cellX, entry.cellZ)]++] = entry;
  for (std::size_t b = starts_.size() - 1; b > 0; --b)
    starts_[b] = starts_[b - 1];
  starts_[0] = 0;
}

}  // namespace fo
