// Asking for memory before it is read, for the frame's walks over thousands of objects that lie
// apart in the heap: each walk asks for the object a few places ahead of the one it reads, so
// that its memory is on its way while the ones before it are handled.
#pragma once

#include <cstddef>

namespace fo {

// Far enough ahead for the memory to arrive in time, near enough for it to be still in the cache.
inline constexpr std::size_t kPrefetchAhead = 4;

// The first two cache lines of an object: most of what a walk reads of it.
inline void PrefetchObject(const void* object) {
  const char* bytes = static_cast<const char*>(object);
  __builtin_prefetch(bytes);
  __builtin_prefetch(bytes + 64);
}

}  // namespace fo
