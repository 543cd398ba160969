// The pool Bullet's memory comes from: freed blocks come back for the next block of their size,
// larger blocks go straight back to the heap, and what is handed out keeps the heap's alignment.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/physics/BulletMemory.h"
#include "platform/ui/AllocationCounter.h"

namespace fo::testing {
namespace {

TEST(BlockPool, AFreedBlockComesBackForTheNextOfItsSize) {
  BlockPool pool;
  void* small = pool.Allocate(40);
  void* other = pool.Allocate(100);
  std::memset(small, 0xab, 40);  // the whole size is the caller's
  pool.Free(small);
  EXPECT_EQ(pool.keptBlocks(), 1u);
  void* larger = pool.Allocate(300);
  EXPECT_NE(larger, small) << "not a block of another size";
  void* again = pool.Allocate(33);
  EXPECT_EQ(again, small) << "33 to 48 bytes share a class";
  EXPECT_EQ(pool.keptBlocks(), 0u);
  pool.Free(other);
  pool.Free(larger);
  pool.Free(again);
  pool.Free(nullptr);
  EXPECT_EQ(pool.keptBlocks(), 3u);
}

TEST(BlockPool, BlocksKeepTheHeapsAlignmentAndLargeOnesAreNotKept) {
  BlockPool pool;
  std::vector<void*> blocks;
  for (std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{17},
        BlockPool::kLargestRecycled, BlockPool::kLargestRecycled + 1, std::size_t{100000}}) {
    void* block = pool.Allocate(size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size;
    std::memset(block, 0, size);
    blocks.push_back(block);
  }
  for (void* block : blocks)
    pool.Free(block);
  EXPECT_EQ(pool.keptBlocks(), 5u) << "the two larger than the largest kept went back";
}

// In steady use (a broadphase taking and freeing nodes) the pool reaches the heap no more.
TEST(BlockPool, TakingAndFreeingInTurnReachesTheHeapOnce) {
  BlockPool pool;
  auto cycle = [&pool] {
    std::vector<void*> held;
    held.reserve(64);
    for (int i = 0; i < 64; ++i)
      held.push_back(pool.Allocate(48 + static_cast<std::size_t>(i % 3) * 16));
    for (void* block : held)
      pool.Free(block);
  };
  cycle();
  AllocationScope scope;
  cycle();
  EXPECT_EQ(scope.count(), 1u) << "the list of held blocks alone";
}

}  // namespace
}  // namespace fo::testing
