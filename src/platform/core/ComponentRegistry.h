// The component classes the game registers by name: scene data creates components by class
// name, and automation scripts reach a class's static fields ("LevelManager.headshotsCounter").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace fo {

struct ComponentClass {
  std::string_view name;
  Component& (*create)(GameObject& object) = nullptr;
  void (*describeStatics)(Fields& fields) = nullptr;  // null when the class has none
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  void Register(const ComponentClass& component_class);
  const ComponentClass* Find(std::string_view name) const;
  const std::vector<ComponentClass>& classes() const { return classes_; }

 private:
  std::vector<ComponentClass> classes_;
};

template <typename T>
concept HasStaticFields = requires(Fields& fields) {
  T::DescribeStatics(fields);
};

// Registers T under T::kClassName (FO_COMPONENT); registering a class twice is harmless.
template <typename T>
void RegisterComponentClass() {
  ComponentClass entry;
  entry.name = T::kClassName;
  if constexpr (std::is_default_constructible_v<T>) {
    entry.create = [](GameObject& object) -> Component& { return object.AddComponent<T>(); };
  }
  if constexpr (HasStaticFields<T>) entry.describeStatics = &T::DescribeStatics;
  ComponentRegistry::Instance().Register(entry);
}

}  // namespace fo
