// Bullet's memory, recycled. Bullet takes and frees small blocks as the world changes shape: the
// broadphase's tree, for one, frees a node and takes a new one each time an object passes between
// its moving and its resting set, which a soldier standing still for a moment and then walking on
// does. Blocks of up to kLargestRecycled bytes are kept by size once freed and handed out again, so
// that a steady frame reaches no heap; larger ones go to the heap and back.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>

namespace fo {

class BlockPool {
 public:
  static constexpr std::size_t kLargestRecycled = 1024;

  BlockPool() = default;
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;
  ~BlockPool();  // gives every kept block back

  void* Allocate(std::size_t size);
  void Free(void* memory);
  std::size_t keptBlocks() const;

 private:
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kClasses = kLargestRecycled / kGrain;
  static constexpr std::size_t kLarge = kClasses;  // the class of blocks the heap takes back
  struct FreeBlock {
    FreeBlock* next;
  };

  mutable std::mutex mutex_;
  std::array<FreeBlock*, kClasses> free_{};
};

// Hands Bullet's allocations to one process-wide pool. Called before anything of Bullet exists
// (at start-up, by the physics backend): memory taken before would be given back to the wrong
// place.
void UseRecycledBulletMemory();

}  // namespace fo
