// A placement the brain keeps from one step to the next (its target, its waypoint, the animated
// model), named by the object it belongs to. It reads as empty once the object is removed, and
// scripts read it as the object's name ("none" when empty).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/GameObject.h"

namespace fo {

struct Placement {
  Ref<GameObject> object;

  Placement() = default;
  Placement(GameObject* placed) : object(placed) {}  // NOLINT: made from an object implicitly
  Placement(GameObject& placed) : object(placed) {}  // NOLINT

  GameObject* gameObject() const { return object.get(); }
  Transform* get() const {
    GameObject* placed = object.get();
    return placed != nullptr ? &placed->transform() : nullptr;
  }
  Transform* operator->() const { return get(); }
  explicit operator bool() const { return object.get() != nullptr; }
  // Both name the same living object (two empty placements are not the same place).
  bool Is(const Placement& other) const {
    return object.get() != nullptr && object.get() == other.object.get();
  }
};

std::string FieldText(const Placement& placement);
// Scripts may only clear a placement: "none".
bool ParseFieldText(Placement& placement, std::string_view text);

}  // namespace fo
