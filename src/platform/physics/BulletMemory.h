// Bullet's memory, recycled. Bullet takes and frees small blocks as the world changes shape: the
// broadphase's tree, for one, frees a node and takes a new one each time an object passes between
// its moving and its resting set, which a soldier standing still for a moment and then walking on
// does. Blocks of up to kLargestRecycled bytes are kept by size once freed and handed out again, so
// that a steady frame reaches no heap; larger ones go to the heap and back. Bullet frees without
// saying how much, so each block carries its size.
#pragma once

#include <cstddef>

#include "platform/core/ObjectMemory.h"

namespace fo {

class BlockPool {
 public:
  static constexpr std::size_t kHeader = 16;  // the block's size, before it
  static constexpr std::size_t kLargestRecycled = BlockArena::kLargestCarved - kHeader;

  explicit BlockPool(std::size_t region_size = 2 * 1024 * 1024) : arena_(region_size) {}
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  void* Allocate(std::size_t size);
  void Free(void* memory);
  std::size_t keptBlocks() const { return arena_.keptBlocks(); }

 private:
  // Carved like objects (ObjectMemory.h): a soldier's collision objects, shapes and tree nodes,
  // made together, lie together.
  BlockArena arena_;
};

// Hands Bullet's allocations to one process-wide pool. Called before anything of Bullet exists
// (at start-up, by the physics backend): memory taken before would be given back to the wrong
// place.
void UseRecycledBulletMemory();

}  // namespace fo
