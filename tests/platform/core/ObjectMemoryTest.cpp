// The arena objects live in: blocks of a size carved one after another, freed ones handed out
// again, alignment kept, large blocks left to the heap; and the objects of a scene in it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/ObjectMemory.h"

namespace fo::testing {
namespace {

constexpr std::size_t kRegion = 8 * BlockArena::kRunSize;  // room for a run of each size tried

class Weight : public Component {
 public:
  FO_COMPONENT(Weight)
  float kilograms = 0.0f;
};

std::uintptr_t Address(const void* block) {
  return reinterpret_cast<std::uintptr_t>(block);
}

TEST(BlockArena, BlocksOfASizeFollowOneAnotherAndFreedOnesComeBack) {
  BlockArena arena(kRegion);
  void* first = arena.Allocate(200);
  void* other_size = arena.Allocate(40);
  void* second = arena.Allocate(200);
  EXPECT_EQ(Address(second), Address(first) + 208) << "the next block of the same run";
  std::memset(second, 0xab, 200);  // the whole size is the caller's
  arena.Free(first, 200);
  EXPECT_EQ(arena.Allocate(193), first) << "193 to 208 bytes share a size";
  arena.Free(other_size, 40);
  EXPECT_EQ(arena.Allocate(40), other_size);
  EXPECT_EQ(arena.regionCount(), 1u);
}

TEST(BlockArena, KeepsAlignmentAndLeavesLargeBlocksToTheHeap) {
  BlockArena arena(kRegion);
  struct Case {
    std::size_t size;
    std::size_t alignment;
  };
  std::vector<std::pair<void*, std::size_t>> blocks;
  for (const Case& c :
       {Case{1, 16}, Case{24, 16}, Case{64, 64}, Case{384, 64}, Case{1000, 16},
        Case{BlockArena::kLargestCarved, 64}, Case{100000, alignof(std::max_align_t)}}) {
    for (int i = 0; i < 3; ++i) {
      void* block = arena.Allocate(c.size);
      EXPECT_EQ(Address(block) % c.alignment, 0u) << c.size;
      std::memset(block, 0, c.size);
      blocks.emplace_back(block, c.size);
    }
  }
  for (const auto& [block, size] : blocks)
    arena.Free(block, size);
  EXPECT_EQ(arena.regionCount(), 1u) << "the 100000-byte blocks came from the heap";
}

// A run used up starts another, a region used up takes another from the heap; freed blocks are
// reused before anything new is carved.
TEST(BlockArena, GrowsByRunsAndRegionsAndReusesBeforeGrowing) {
  BlockArena arena(kRegion);
  const std::size_t size = 1024;
  const std::size_t per_region = kRegion / size;
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < per_region + 1; ++i)
    blocks.push_back(arena.Allocate(size));
  EXPECT_EQ(arena.regionCount(), 2u);
  for (void* block : blocks)
    arena.Free(block, size);
  for (std::size_t i = 0; i < per_region + 1; ++i)
    arena.Allocate(size);
  EXPECT_EQ(arena.regionCount(), 2u);
}

// Objects and their components are carved from the object memory: enough of them take a region
// of their own, and once removed, their memory serves the next as many without another.
TEST(ObjectMemory, ObjectsAndComponentsComeFromIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "objects come from the heap in builds checked for memory errors";
#endif
  Engine engine;
  engine.AddScene("test", {});
  engine.LoadScene(0);
  Scene& scene = *engine.scene();
  const std::size_t regions_before = ObjectMemory().regionCount();
  const auto fill = [&scene] {
    GameObject& group = scene.CreateObject("Group");
    for (int i = 0; i < 20000; ++i)
      group.AddChild("Bone").AddComponent<Weight>();
    return &group;
  };
  GameObject* group = fill();
  const std::size_t regions_filled = ObjectMemory().regionCount();
  EXPECT_GT(regions_filled, regions_before);
  scene.Remove(*group);
  engine.RunFrame();
  fill();
  EXPECT_EQ(ObjectMemory().regionCount(), regions_filled);
  engine.Shutdown();
}

}  // namespace
}  // namespace fo::testing
