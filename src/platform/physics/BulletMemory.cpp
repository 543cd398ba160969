#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <new>

namespace fo {

namespace {

// Each block starts with its class, kept in a header as wide as the grain so that the memory
// after it keeps the heap's alignment (Bullet aligns further itself).
struct alignas(16) BlockHeader {
  std::size_t sizeClass;
};
static_assert(sizeof(BlockHeader) == 16);

BlockHeader* HeaderOf(void* memory) {
  return static_cast<BlockHeader*>(memory) - 1;
}

}  // namespace

BlockPool::~BlockPool() {
  for (FreeBlock*& first : free_) {
    while (first != nullptr) {
      FreeBlock* next = first->next;
      ::operator delete(HeaderOf(first));
      first = next;
    }
  }
}

void* BlockPool::Allocate(std::size_t size) {
  const std::size_t size_class = size == 0 ? 0 : (size - 1) / kGrain;
  if (size_class >= kClasses) {
    auto* header = static_cast<BlockHeader*>(::operator new(sizeof(BlockHeader) + size));
    header->sizeClass = kLarge;
    return header + 1;
  }
  {
    std::lock_guard lock(mutex_);
    if (FreeBlock* block = free_[size_class]) {
      free_[size_class] = block->next;
      return block;
    }
  }
  auto* header =
      static_cast<BlockHeader*>(::operator new(sizeof(BlockHeader) + (size_class + 1) * kGrain));
  header->sizeClass = size_class;
  return header + 1;
}

void BlockPool::Free(void* memory) {
  if (memory == nullptr) return;
  BlockHeader* header = HeaderOf(memory);
  if (header->sizeClass == kLarge) {
    ::operator delete(header);
    return;
  }
  auto* block = static_cast<FreeBlock*>(memory);
  std::lock_guard lock(mutex_);
  block->next = free_[header->sizeClass];
  free_[header->sizeClass] = block;
}

std::size_t BlockPool::keptBlocks() const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const FreeBlock* block : free_) {
    for (; block != nullptr; block = block->next)
      ++count;
  }
  return count;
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
