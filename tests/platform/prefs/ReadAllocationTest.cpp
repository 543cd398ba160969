// Reads happen every frame, so they must not allocate: this test binary counts every global
// operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/prefs/PreferenceStore.h"

namespace {

// Counts allocations made anywhere in the binary, gtest included, so only the difference between
// two readings means anything.
std::atomic<long> allocations{0};

}  // namespace

// malloc(0) may return null, which would look like exhaustion here, so a zero-size request asks
// for one byte.
void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

// Memory from the replaced operator new comes from malloc, so both forms of delete must hand it to
// free.
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace fo {
namespace {

TEST(PreferenceStoreReads, DoNotAllocate) {
  PreferenceStore store(":memory:");
  store.SetInt("Gold", 10);
  store.SetReal("Sensitivity", 0.5f);
  store.SetText("Music", "A text well past the small-string buffer of std::string");

  // Taken after the store is opened and filled, so that only the reads below are measured.
  const long before = allocations.load();
  long sum = 0;
  for (int frame = 0; frame < 100; ++frame) {
    sum += store.GetInt("Gold", 0);
    // A lookup that copied this key into a std::string would have to allocate.
    sum += store.GetInt("A key that was never written and is longer than a small string", 1);
    sum += static_cast<long>(store.GetReal("Sensitivity", 0.0f));
    sum += static_cast<long>(store.GetText("Music", "On").size());
    sum += static_cast<long>(store.GetText("Sound", "On").size());
  }
  EXPECT_EQ(allocations.load(), before);
  EXPECT_GT(sum, 0);
}

}  // namespace
}  // namespace fo
