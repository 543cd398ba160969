/*
 * Keeps one process-wide list of component classes, searched by name; registering a known name
 * overwrites its entry in place.
 */
#include "platform/core/ComponentRegistry.h"

namespace fo {

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Register(const ComponentClass& component_class) {
  for (ComponentClass& known : classes_) {
    if (known.name == component_class.name) {
      known = component_class;
      return;
    }
  }
  // Growing the list may move its entries, so a pointer from Find can dangle afterwards.
  classes_.push_back(component_class);
}

const ComponentClass* ComponentRegistry::Find(std::string_view name) const {
  for (const ComponentClass& known : classes_) {
    if (known.name == name) return &known;
  }
  return nullptr;
}

}  // namespace fo
