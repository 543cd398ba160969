/*
 * Keeps the tree of scene objects and carries shown-or-hidden state down through it. Each object
 * owns its children and components, the scene owns the roots, and parent_ and scene_ are plain
 * back pointers. SetActive, SetParent and AddChild lead to PropagateActive, which runs Activate or
 * Deactivate only when the wanted state differs from activeInHierarchy_. Attach gives a late
 * component the same create, enable, queue-start order that Activate uses. While the scene is
 * building, these calls skip the callbacks.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace fo {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

// Members are destroyed in reverse order of declaration, so without the explicit clearing
// transform_ would be gone before the components' destructors run.
GameObject::~GameObject() {
  // Children first, then components: a component's destructor may still look at its object.
  children_.clear();
  components_.clear();
}

// Out-of-range values go to the nearest end: 40 becomes 31, -1 becomes 0.
void GameObject::setLayer(int layer) {
  layer_ = std::clamp(layer, 0, 31);
}

GameObject* GameObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

std::size_t GameObject::siblingIndex() const {
  const auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return i;
  }
  return 0;
}

GameObject& GameObject::AddChild(std::string name) {
  auto object = std::make_unique<GameObject>(*scene_, std::move(name));
  GameObject& added = *object;
  added.parent_ = this;
  children_.push_back(std::move(object));
  scene_->PlaceInOrder(added);
  if (activeInHierarchy_ && !scene_->building()) added.PropagateActive(true);
  return added;
}

bool GameObject::IsSelfOrDescendantOf(const GameObject& ancestor) const {
  for (const GameObject* object = this; object != nullptr; object = object->parent_) {
    if (object == &ancestor) return true;
  }
  return false;
}

bool GameObject::SetParent(GameObject* new_parent) {
  if (new_parent == parent_) return true;
  // The check also matches this object itself; a cycle would leave the objects owning each other.
  if (new_parent != nullptr &&
      (new_parent->IsSelfOrDescendantOf(*this) || &new_parent->scene() != scene_)) {
    return false;
  }
  auto& old_siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  auto found = std::find_if(old_siblings.begin(), old_siblings.end(),
                            [this](const auto& sibling) { return sibling.get() == this; });
  // Ownership is taken out first, since erasing a filled slot would destroy this object in the
  // middle of its own method.
  std::unique_ptr<GameObject> self = std::move(*found);
  old_siblings.erase(found);
  transform_.LeaveParent();
  parent_ = new_parent;
  transform_.JoinParent();
  transform_.MarkChanged();  // the same local placement under another parent
  auto& new_siblings = new_parent != nullptr ? new_parent->children_ : scene_->roots_;
  new_siblings.push_back(std::move(self));
  scene_->MarkFrameListsStale();  // a whole subtree changes place: rare enough to rebuild
  if (!scene_->building()) {
    PropagateActive(new_parent == nullptr || new_parent->activeInHierarchy_);
  }
  return true;
}

GameObject* GameObject::FindChild(std::string_view name) const {
  // Direct children all come before deeper ones: if A holds a "Door" and A's later sibling is
  // named "Door", the sibling wins.
  for (const auto& child_object : children_) {
    if (child_object->name_ == name) return child_object.get();
  }
  for (const auto& child_object : children_) {
    if (GameObject* found = child_object->FindChild(name)) return found;
  }
  return nullptr;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The wish stays stored in activeSelf_ even when nothing is propagated.
  if (scene_->building() || pendingRemoval_) return;
  PropagateActive(parent_ == nullptr || parent_->activeInHierarchy_);
}

void GameObject::PropagateActive(bool parent_active) {
  const bool should_be_active = parent_active && activeSelf_ && !pendingRemoval_;
  if (should_be_active == activeInHierarchy_) return;
  if (should_be_active) {
    Activate();
  } else {
    Deactivate();
  }
}

void GameObject::Activate() {
  // Set before the callbacks, so that a SetActive(false) inside one sees a difference and runs
  // Deactivate.
  activeInHierarchy_ = true;
  scene_->ListComponents(*this);  // the frame lists hold shown objects only
  // By position: a callback may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // Refers to the component, not its slot, so it survives components_ growing during a callback.
    Component& component = *components_[i];
    if (!component.created_) {
      component.created_ = true;
      component.OnCreate();
    }
    if (!activeInHierarchy_) return;  // the creation hid the object again
    if (component.enabled_) {
      component.OnEnable();
      scene_->QueueStart(component);
    }
    if (!activeInHierarchy_) return;
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    GameObject& child_object = *children_[i];
    if (child_object.activeSelf_) child_object.PropagateActive(true);
  }
}

void GameObject::Deactivate() {
  activeInHierarchy_ = false;
  scene_->UnlistComponents(*this);
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& component = *components_[i];
    // A component not yet created gets no OnDisable.
    if (component.created_ && component.enabled_) component.OnDisable();
    component.StopAllRoutines();
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    GameObject& child_object = *children_[i];
    // The child's activeSelf_ stays untouched, so showing this object again leaves individually
    // hidden children hidden.
    if (child_object.activeInHierarchy_) child_object.Deactivate();
  }
}

// Once marked, PropagateActive can no longer switch the object on.
void GameObject::MarkPendingRemoval() {
  pendingRemoval_ = true;
  for (const auto& child_object : children_)
    child_object->MarkPendingRemoval();
}

Component& GameObject::Attach(std::unique_ptr<Component> component, ComponentCallbacks callbacks) {
  Component& attached = *component;
  attached.gameObject_ = this;
  attached.callbacks_ = callbacks;
  // The index it is about to take: the third component gets 2.
  attached.slot_ = static_cast<std::uint32_t>(components_.size());
  components_.push_back(std::move(component));
  if (activeInHierarchy_) scene_->ListComponent(attached);
  if (activeInHierarchy_ && !scene_->building()) {
    attached.created_ = true;
    attached.OnCreate();
    // Checked again because OnCreate may have hidden the object or disabled the component.
    if (attached.enabled_ && activeInHierarchy_) {
      attached.OnEnable();
      scene_->QueueStart(attached);
    }
  }
  return attached;
}

void GameObject::SendMessage(std::string_view name, MessageArg arg) {
  if (!activeInHierarchy_) return;
  const Message message{name, arg};
  for (std::size_t i = 0; i < components_.size(); ++i)
    components_[i]->OnMessage(message);
}

void GameObject::BroadcastMessage(std::string_view name, MessageArg arg) {
  if (!activeInHierarchy_) return;
  SendMessage(name, arg);
  for (std::size_t i = 0; i < children_.size(); ++i)
    children_[i]->BroadcastMessage(name, arg);
}

void GameObject::SendMessageUpwards(std::string_view name, MessageArg arg) {
  // A hidden object receives nothing itself, but the walk still goes on to its shown parents.
  for (GameObject* object = this; object != nullptr; object = object->parent_) {
    object->SendMessage(name, arg);
  }
}

}  // namespace fo
