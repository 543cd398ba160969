// A scene object: name, tag, layer, shown or hidden, a placement, ordered children and the
// components that give it behaviour.
//
// The tree is changed only through this class. Adding children and components is allowed at any
// time (also from an update); removal is queued with Scene::Remove and happens at the removal
// point of the frame, so a walk over the tree never sees it change under its feet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Message.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace fo {

class Scene;

class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);  // 0..31

  Scene& scene() const { return *scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Shown or hidden. Showing runs creation (first time) and enabling of the components of every
  // object that becomes active in the hierarchy; hiding disables them and stops their routines.
  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Queued for removal (or removed with its scene): it no longer takes part in the frame.
  bool pendingRemoval() const { return pendingRemoval_; }

  GameObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t index) const;
  // Position among the parent's children (or among the scene's roots).
  std::size_t siblingIndex() const;
  // A new child at the end of the children.
  GameObject& AddChild(std::string name);
  // Moves this object under another parent (nullptr: to the scene's roots), keeping its local
  // placement. Refused (false) when the new parent lies below this object.
  bool SetParent(GameObject* new_parent);
  // The first child with that name, then the first below it (depth first), or nullptr.
  GameObject* FindChild(std::string_view name) const;
  bool IsSelfOrDescendantOf(const GameObject& ancestor) const;

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  // The first component of type T that is enabled: a disabled one takes no part (a hit test, a
  // renderer).
  template <typename T>
  T* GetEnabledComponent() const;
  // Depth first over this object and below it; hidden objects are searched only on request.
  template <typename T>
  T* GetComponentInChildren(bool include_hidden = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool include_hidden = false) const;
  // This object, then its parents.
  template <typename T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Delivered to this object's components only (shown objects only).
  void SendMessage(std::string_view name, MessageArg arg = {});
  // This object and everything below it.
  void BroadcastMessage(std::string_view name, MessageArg arg = {});
  // This object and its parents.
  void SendMessageUpwards(std::string_view name, MessageArg arg = {});

 private:
  friend class Scene;

  Component& Attach(std::unique_ptr<Component> component, ComponentCallbacks callbacks);
  void PropagateActive(bool parent_active);
  void Activate();
  void Deactivate();
  void MarkPendingRemoval();
  // Keeps each component's copy of "shown and not pending removal" in step with this object.
  void MarkComponentsLive();
  template <typename Visit>
  void VisitDepthFirst(bool include_hidden, Visit&& visit) const;

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool pendingRemoval_ = false;
  // Grows along the hierarchy order (depth first), with room between neighbours: the scene's
  // frame lists are kept in this order, so a component joining them finds its place by it.
  std::uint64_t orderKey_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  return static_cast<T&>(Attach(std::move(component), CallbacksOf<T>()));
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* found = dynamic_cast<T*>(component.get())) return found;
  }
  return nullptr;
}

template <typename T>
T* GameObject::GetEnabledComponent() const {
  for (const auto& component : components_) {
    if (!component->enabled()) continue;
    if (auto* found = dynamic_cast<T*>(component.get())) return found;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
  }
  return found;
}

template <typename Visit>
void GameObject::VisitDepthFirst(bool include_hidden, Visit&& visit) const {
  if (!include_hidden && !activeInHierarchy_) return;
  visit(*this);
  for (const auto& child_object : children_)
    child_object->VisitDepthFirst(include_hidden, visit);
}

template <typename T>
T* GameObject::GetComponentInChildren(bool include_hidden) const {
  T* found = nullptr;
  VisitDepthFirst(include_hidden, [&](const GameObject& object) {
    if (found == nullptr) found = object.GetComponent<T>();
  });
  return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool include_hidden) const {
  std::vector<T*> found;
  VisitDepthFirst(include_hidden, [&](const GameObject& object) {
    for (T* match : object.GetComponents<T>())
      found.push_back(match);
  });
  return found;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* object = this; object != nullptr; object = object->parent_) {
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace fo
