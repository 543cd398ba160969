// The base of everything that lives in a scene (objects and components), and Ref<T>, the
// reference that knows when its target has been removed.
//
// Objects are freed at the removal point of the frame. A raw pointer is safe within one frame;
// a reference kept from one frame to the next is a Ref, which reads as empty once the target is
// gone instead of dangling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

namespace fo {

class Object;

// Shared between an object and every Ref to it; the object clears it when it is destroyed.
struct LifeToken {
  Object* target = nullptr;
};

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Objects and components live in the object memory (ObjectMemory.h): a soldier's objects,
  // made together, lie together.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void* block, std::size_t size);
  static void operator delete(void* block, std::size_t size, std::align_val_t alignment);

  // A process-wide number, never reused, for ordering and debugging.
  std::uint64_t id() const { return id_; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 private:
  std::shared_ptr<LifeToken> life_;
  std::uint64_t id_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {  // NOLINT: made from a pointer implicitly, like one.
    if (target != nullptr) life_ = static_cast<const Object*>(target)->lifeToken();
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

  // The target, or nullptr once it has been removed.
  T* get() const { return life_ && life_->target != nullptr ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace fo
