#include "platform/core/ObjectMemory.h"

#include <cstdint>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace fo {
namespace {

std::size_t ClassOf(std::size_t size) {
  return size == 0 ? 0 : (size - 1) / BlockArena::kGrain;
}

char* AlignUp(char* address, std::size_t alignment) {
  const auto value = reinterpret_cast<std::uintptr_t>(address);
  return reinterpret_cast<char*>((value + alignment - 1) / alignment * alignment);
}

}  // namespace

BlockArena::BlockArena(std::size_t region_size) : regionSize_(region_size) {}

BlockArena::~BlockArena() {
  for (void* region : regions_)
    ::operator delete(region);
}

void* BlockArena::Allocate(std::size_t size) {
  const std::size_t size_class = ClassOf(size);
  if (size_class >= kClasses) return ::operator new(size);
  const std::size_t block_size = (size_class + 1) * kGrain;
  std::lock_guard lock(mutex_);
  Run& run = runs_[size_class];
  if (FreeBlock* block = run.free) {
    run.free = block->next;
    return block;
  }
  if (static_cast<std::size_t>(run.end - run.next) < block_size) {
    run.next = TakeRun();
    run.end = run.next + kRunSize;
  }
  void* block = run.next;
  run.next += block_size;
  return block;
}

void BlockArena::Free(void* block, std::size_t size) {
  if (block == nullptr) return;
  const std::size_t size_class = ClassOf(size);
  if (size_class >= kClasses) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  std::lock_guard lock(mutex_);
  Run& run = runs_[size_class];
  freed->next = run.free;
  run.free = freed;
}

std::size_t BlockArena::regionCount() const {
  std::lock_guard lock(mutex_);
  return regions_.size();
}

std::size_t BlockArena::keptBlocks() const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const Run& run : runs_) {
    for (const FreeBlock* block = run.free; block != nullptr; block = block->next)
      ++count;
  }
  return count;
}

// Runs start on a multiple of kRunSize (the heap is asked for a run more than a region to find
// one). Regions stay on the system's small pages: on huge pages, which the system places
// contiguously, the objects of a kind at their regular steps fall on the same few sets of every
// cache and push each other out (the soldiers' bench took up to a third longer).
char* BlockArena::TakeRun() {
  if (regionNext_ == regionEnd_) {
    void* taken = ::operator new(regionSize_ + kRunSize);
    regions_.push_back(taken);
    regionNext_ = AlignUp(static_cast<char*>(taken), kRunSize);
    regionEnd_ = regionNext_ + regionSize_;
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_NOHUGEPAGE)
    madvise(regionNext_, regionSize_, MADV_NOHUGEPAGE);  // advice: ignored where unsupported
#endif
  }
  char* run = regionNext_;
  regionNext_ += kRunSize;
  return run;
}

BlockArena& ObjectMemory() {
#if defined(__EMSCRIPTEN__)
  static auto* arena = new BlockArena(1024 * 1024);  // a phone's memory is the page's
#else
  static auto* arena = new BlockArena(8 * 1024 * 1024);
#endif
  return *arena;
}

#if defined(__SANITIZE_ADDRESS__)
void* AllocateObject(std::size_t size) {
  return ::operator new (size, std::align_val_t{64});
}
void FreeObject(void* block, std::size_t) {
  ::operator delete (block, std::align_val_t{64});
}
#else
void* AllocateObject(std::size_t size) {
  return ObjectMemory().Allocate(size);
}
void FreeObject(void* block, std::size_t size) {
  ObjectMemory().Free(block, size);
}
#endif

}  // namespace fo
