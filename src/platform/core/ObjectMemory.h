// Where objects and components live. The heap scatters them among everything else the game takes
// memory for (names, lists, buffers), and a frame with thousands of soldiers then reads a line
// here and a line there of each. Here blocks of one size are carved one after another from a run
// of their own: objects made one after another (a soldier's bones, built together) lie side by
// side, and the components of one kind that a frame's walk visits in turn (each soldier's pose)
// each lie close after the one before. Freed blocks are kept by size and handed out again; the
// memory goes back only with the arena.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

namespace fo {

class BlockArena {
 public:
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kLargestCarved = 2048;  // larger blocks are the heap's
  static constexpr std::size_t kRunSize = 64 * 1024;   // carved for one size at a time

  // `region_size`: how much is taken from the heap at once (a multiple of kRunSize).
  explicit BlockArena(std::size_t region_size);
  // Gives the regions back; every block carved from them must be gone.
  ~BlockArena();
  BlockArena(const BlockArena&) = delete;
  BlockArena& operator=(const BlockArena&) = delete;

  // Aligned to kGrain, and to 64 bytes where `size` is a multiple of 64; a block larger than
  // kLargestCarved as the heap aligns it.
  void* Allocate(std::size_t size);
  // `size` as allocated.
  void Free(void* block, std::size_t size);
  std::size_t regionCount() const;
  // Freed blocks kept for reuse.
  std::size_t keptBlocks() const;

 private:
  static constexpr std::size_t kClasses = kLargestCarved / kGrain;
  struct FreeBlock {
    FreeBlock* next;
  };
  // What is left of the run a size carves from, and its blocks given back.
  struct Run {
    char* next = nullptr;
    char* end = nullptr;
    FreeBlock* free = nullptr;
  };

  char* TakeRun();

  mutable std::mutex mutex_;
  std::array<Run, kClasses> runs_{};
  std::vector<void*> regions_;  // as the heap gave them
  char* regionNext_ = nullptr;
  char* regionEnd_ = nullptr;
  std::size_t regionSize_;
};

// The arena objects come from, for the whole process (never destroyed: a token of an object's
// life may be let go after everything else).
BlockArena& ObjectMemory();

// Objects' and components' memory: from ObjectMemory(), except in builds checked by
// AddressSanitizer, whose checks of freed memory only see the heap's own blocks.
void* AllocateObject(std::size_t size);
void FreeObject(void* block, std::size_t size);

// For the standard library's allocate_shared and the like.
template <typename T>
struct ObjectAllocator {
  using value_type = T;
  ObjectAllocator() = default;
  template <typename U>
  ObjectAllocator(const ObjectAllocator<U>&) {}  // NOLINT: rebinding is implicit
  T* allocate(std::size_t count) { return static_cast<T*>(AllocateObject(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) { FreeObject(block, count * sizeof(T)); }
  friend bool operator==(const ObjectAllocator&, const ObjectAllocator&) { return true; }
};

}  // namespace fo
