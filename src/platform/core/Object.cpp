#include "platform/core/Object.h"

#include <atomic>

#include "platform/core/ObjectMemory.h"

namespace fo {
namespace {
std::atomic<std::uint64_t> next_object_id{1};

// Where the object memory cannot keep to the alignment, the heap's own aligned blocks.
bool Carved(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  return align <= 64 && size % align == 0 && size <= BlockArena::kLargestCarved;
}

// The token lies with the objects: a reference reads it whenever it is followed.
std::shared_ptr<LifeToken> NewLifeToken() {
  return std::allocate_shared<LifeToken>(ObjectAllocator<LifeToken>());
}
}  // namespace

void* Object::operator new(std::size_t size) {
  return AllocateObject(size);
}

void* Object::operator new(std::size_t size, std::align_val_t alignment) {
  return Carved(size, alignment) ? AllocateObject(size) : ::operator new(size, alignment);
}

void Object::operator delete(void* block, std::size_t size) {
  FreeObject(block, size);
}

void Object::operator delete(void* block, std::size_t size, std::align_val_t alignment) {
  if (Carved(size, alignment)) {
    FreeObject(block, size);
  } else {
    ::operator delete(block, alignment);
  }
}

Object::Object() : life_(NewLifeToken()), id_(next_object_id++) {
  life_->target = this;
}

Object::~Object() {
  life_->target = nullptr;
}

}  // namespace fo
