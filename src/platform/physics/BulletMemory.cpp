#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

namespace fo {

namespace {

struct alignas(BlockPool::kHeader) BlockHeader {
  std::size_t size;  // as carved, the header included
};
static_assert(sizeof(BlockHeader) == BlockPool::kHeader);

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
  const std::size_t carved = size + kHeader;
  auto* header = static_cast<BlockHeader*>(arena_.Allocate(carved));
  header->size = carved;
  return header + 1;
}

void BlockPool::Free(void* memory) {
  if (memory == nullptr) return;
  BlockHeader* header = static_cast<BlockHeader*>(memory) - 1;
  arena_.Free(header, header->size);
}

namespace {

// Never destroyed: Bullet objects of static lifetime may give memory back after main returns.
BlockPool& BulletPool() {
  static auto* pool = new BlockPool;
  return *pool;
}

void* AllocateForBullet(std::size_t size) {
  return BulletPool().Allocate(size);
}

void FreeForBullet(void* memory) {
  BulletPool().Free(memory);
}

}  // namespace

void UseRecycledBulletMemory() {
  static const bool installed = [] {
    btAlignedAllocSetCustom(&AllocateForBullet, &FreeForBullet);
    return true;
  }();
  (void)installed;
}

}  // namespace fo
