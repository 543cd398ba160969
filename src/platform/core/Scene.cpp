#include "platform/core/Scene.h"

#include <algorithm>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Prefetch.h"

namespace fo {
namespace {
std::uint64_t NextSceneSerial() {
  static std::uint64_t last = 0;
  return ++last;
}

constexpr std::uint64_t kAfterEverything = std::numeric_limits<std::uint64_t>::max();

const GameObject& LastInSubtree(const GameObject& object) {
  const GameObject* last = &object;
  while (last->childCount() > 0)
    last = last->child(last->childCount() - 1);
  return *last;
}
}  // namespace

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine),
      name_(std::move(name)),
      buildIndex_(buildIndex),
      serial_(NextSceneSerial()),
      routines_(engine.clock()) {}

Scene::~Scene() {
  Unload();
}

GameObject& Scene::CreateObject(std::string name) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& created = *object;
  roots_.push_back(std::move(object));
  PlaceInOrder(created);
  if (!building_) created.PropagateActive(true);
  return created;
}

GameObject* Scene::root(std::size_t index) const {
  return index < roots_.size() ? roots_[index].get() : nullptr;
}

GameObject* Scene::Find(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& object) {
    if (found == nullptr && object.name() == name) found = &object;
  });
  return found;
}

// A delay of 0 or less goes straight to the queue RunRemovals empties; at time 5.0 a delay of 2
// becomes due at 7.0.
void Scene::Remove(GameObject& object, float delay) {
  if (delay > 0.0f) {
    delayedRemovals_.push_back({Ref<GameObject>(object), engine_->clock().time + delay});
  } else {
    removals_.emplace_back(object);
  }
}

void Scene::FinishBuilding() {
  // Cleared before the loop, so that objects created by hooks are activated by CreateObject. The
  // loop goes by index, as such creations can move the storage of roots_.
  building_ = false;
  for (std::size_t i = 0; i < roots_.size(); ++i)
    roots_[i]->PropagateActive(true);
}

void Scene::QueueStart(Component& component) {
  if (component.started_ || component.startQueued_) return;
  component.startQueued_ = true;
  pendingStarts_.push_back(&component);
}

void Scene::RunStarts() {
  // By position: a start may create components that start in this same phase.
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component& component = *pendingStarts_[i];
    // Cleared even when the start is skipped: a component hidden by now leaves the queue, and
    // QueueStart can take it again later.
    component.startQueued_ = false;
    if (component.started_ || !component.isActiveAndEnabled()) continue;
    component.started_ = true;
    component.OnStart();
  }
  pendingStarts_.clear();
}

// Only shown objects take part in the frame, so hidden ones (a mission's sleeping enemy groups)
// cost nothing from frame to frame. The lists keep room for every component, shown or not:
// showing an object later changes them without allocating.
void Scene::RebuildFrameLists() {
  NumberObjects();
  for (Component* component : joining_)
    component->listQueued_ = false;
  joining_.clear();
  leaving_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  postRenderers_.clear();
  std::size_t updates = 0;
  std::size_t late_updates = 0;
  std::size_t post_renders = 0;
  std::size_t hooked = 0;
  ForEachObject([&](GameObject& object) {
    for (const auto& component : object.components()) {
      const ComponentCallbacks& callbacks = component->callbacks();
      updates += callbacks.update ? 1 : 0;
      late_updates += callbacks.lateUpdate ? 1 : 0;
      post_renders += callbacks.postRender ? 1 : 0;
      hooked += component->hasFrameHooks() ? 1 : 0;
      component->listed_ =
          object.activeInHierarchy() && component->hasFrameHooks() && !component->dozing_;
      if (!component->listed_) continue;
      const Listed entry{object.orderKey_, component.get()};
      if (callbacks.update) updaters_.push_back(entry);
      if (callbacks.lateUpdate) lateUpdaters_.push_back(entry);
      if (callbacks.postRender) postRenderers_.push_back(entry);
    }
  });
  updaters_.reserve(updates);
  lateUpdaters_.reserve(late_updates);
  postRenderers_.reserve(post_renders);
  joining_.reserve(hooked);
  leaving_.reserve(hooked);
  frameListsStale_ = false;
}

bool Scene::InKeyOrder(std::uint64_t a_key, const Component* a, std::uint64_t b_key,
                       const Component* b) {
  return a_key != b_key ? a_key < b_key : a->slot_ < b->slot_;
}

bool Scene::InFrameOrder(const Component* a, const Component* b) {
  return InKeyOrder(a->gameObject_->orderKey_, a, b->gameObject_->orderKey_, b);
}

// Both in frame order, and every one leaving is in the list: one pass closes the gaps.
void Scene::RemoveFrom(FrameList& list, const std::vector<Component*>& leaving,
                       bool ComponentCallbacks::*hook) {
  std::size_t next = 0;
  while (next < leaving.size() && !(leaving[next]->callbacks().*hook))
    ++next;
  if (next == leaving.size()) return;
  std::size_t kept = 0;
  for (const Listed& entry : list) {
    if (next < leaving.size() && entry.component == leaving[next]) {
      do {
        ++next;
      } while (next < leaving.size() && !(leaving[next]->callbacks().*hook));
      continue;
    }
    list[kept++] = entry;
  }
  list.resize(kept);
}

// Both in frame order: one pass from the back makes room and puts each newcomer in its place.
void Scene::MergeInto(FrameList& list, const std::vector<Component*>& joining,
                      bool ComponentCallbacks::*hook) {
  const auto count = static_cast<std::size_t>(std::count_if(
      joining.begin(), joining.end(), [hook](Component* c) { return c->callbacks().*hook; }));
  if (count == 0) return;
  std::size_t read = list.size();
  list.resize(read + count);
  std::size_t write = list.size();
  for (std::size_t j = joining.size(); j-- > 0;) {
    Component* newcomer = joining[j];
    if (!(newcomer->callbacks().*hook)) continue;
    const std::uint64_t key = newcomer->gameObject_->orderKey_;
    while (read > 0 && InKeyOrder(key, newcomer, list[read - 1].key, list[read - 1].component))
      list[--write] = list[--read];
    list[--write] = Listed{key, newcomer};
  }
}

void Scene::ApplyFrameListChanges() {
  if (frameListsStale_) {
    RebuildFrameLists();
    return;
  }
  if (!leaving_.empty()) {
    std::sort(leaving_.begin(), leaving_.end(), InFrameOrder);
    RemoveFrom(updaters_, leaving_, &ComponentCallbacks::update);
    RemoveFrom(lateUpdaters_, leaving_, &ComponentCallbacks::lateUpdate);
    RemoveFrom(postRenderers_, leaving_, &ComponentCallbacks::postRender);
    leaving_.clear();
  }
  if (joining_.empty()) return;
  // Only those still shown join: an object may have been hidden again meanwhile.
  std::size_t kept = 0;
  for (Component* component : joining_) {
    component->listQueued_ = false;
    const GameObject& object = component->gameObject();
    if (!object.activeInHierarchy() || object.pendingRemoval() || component->dozing_) continue;
    component->listed_ = true;
    joining_[kept++] = component;
  }
  joining_.resize(kept);
  std::sort(joining_.begin(), joining_.end(), InFrameOrder);
  MergeInto(updaters_, joining_, &ComponentCallbacks::update);
  MergeInto(lateUpdaters_, joining_, &ComponentCallbacks::lateUpdate);
  MergeInto(postRenderers_, joining_, &ComponentCallbacks::postRender);
  joining_.clear();
}

void Scene::ListComponent(Component& component) {
  if (frameListsStale_ || component.listed_ || component.listQueued_ ||
      !component.hasFrameHooks() || component.dozing_) {
    return;
  }
  component.listQueued_ = true;
  joining_.push_back(&component);
}

void Scene::ListComponents(GameObject& object) {
  for (const auto& component : object.components_)
    ListComponent(*component);
}

void Scene::UnlistComponents(GameObject& object) {
  for (const auto& component : object.components_)
    UnlistComponent(*component);
}

// One still waiting to join is not listed yet: the join passes it over if it is hidden or dozing
// by then.
void Scene::UnlistComponent(Component& component) {
  if (frameListsStale_ || !component.listed_) return;
  component.listed_ = false;
  leaving_.push_back(&component);
}

const std::vector<std::unique_ptr<GameObject>>& Scene::SiblingsOf(const GameObject& object) const {
  return object.parent_ != nullptr ? object.parent_->children_ : roots_;
}

std::uint64_t Scene::OrderKeyBefore(const GameObject& last_sibling) const {
  const auto& siblings = SiblingsOf(last_sibling);
  if (siblings.size() >= 2) return LastInSubtree(*siblings[siblings.size() - 2]).orderKey_;
  return last_sibling.parent_ != nullptr ? last_sibling.parent_->orderKey_ : 0;
}

// The first object in hierarchy order after everything below the parent.
std::uint64_t Scene::OrderKeyAfter(const GameObject& last_sibling) const {
  for (const GameObject* ancestor = last_sibling.parent_; ancestor != nullptr;
       ancestor = ancestor->parent_) {
    const auto& siblings = SiblingsOf(*ancestor);
    const std::size_t next = ancestor->siblingIndex() + 1;
    if (next < siblings.size()) return siblings[next]->orderKey_;
  }
  return kAfterEverything;
}

// A new object comes with no children; taking at most the spacing of the last numbering leaves
// room for as many new objects again at the end of the tree before the next numbering.
void Scene::PlaceInOrder(GameObject& object) {
  if (frameListsStale_) return;
  const std::uint64_t before = OrderKeyBefore(object);
  const std::uint64_t after = OrderKeyAfter(object);
  const std::uint64_t step = std::min((after - before) / 2, orderSpacing_);
  if (step == 0) {
    NumberObjects();
  } else {
    object.orderKey_ = before + step;
  }
}

// Half the keys for the tree as it is, evenly apart; the other half for objects created later.
void Scene::NumberObjects() {
  std::uint64_t count = 0;
  ForEachObject([&count](GameObject&) { ++count; });
  orderSpacing_ = std::max<std::uint64_t>(kAfterEverything / 2 / (count + 1), 1);
  std::uint64_t key = 0;
  ForEachObject([&](GameObject& object) {
    key += orderSpacing_;
    object.orderKey_ = key;
  });
  // The lists keep their order (the tree's is the same), not their keys.
  for (FrameList* list : {&updaters_, &lateUpdaters_, &postRenderers_}) {
    for (Listed& entry : *list)
      entry.key = entry.component->gameObject_->orderKey_;
  }
}

namespace {
// Walks a snapshot of a frame list by position: components added meanwhile wait for the next
// frame, and removals cannot happen before the removal point.
// With thousands of components they are not in the cache: each is asked for a few places ahead.
template <typename List, typename Call>
void RunList(const List& list, Call&& call) {
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count && i < list.size(); ++i) {
    if (i + kPrefetchAhead < list.size()) PrefetchObject(list[i + kPrefetchAhead].component);
    Component& component = *list[i].component;
    if (component.started() && component.isActiveAndEnabled()) call(component);
  }
}
}  // namespace

void Scene::RunUpdates() {
  ApplyFrameListChanges();
  RunList(updaters_, [](Component& component) { component.OnUpdate(); });
}

void Scene::RunLateUpdates() {
  ApplyFrameListChanges();
  RunList(lateUpdaters_, [](Component& component) { component.OnLateUpdate(); });
}

void Scene::RunPostRender() {
  ApplyFrameListChanges();
  RunList(postRenderers_, [](Component& component) { component.OnPostRender(); });
}

void Scene::RunRemovals() {
  const double now = engine_->clock().time;
  for (std::size_t i = 0; i < delayedRemovals_.size();) {
    if (delayedRemovals_[i].at <= now + 1e-6) {
      removals_.push_back(delayedRemovals_[i].object);
      delayedRemovals_[i] = delayedRemovals_.back();
      delayedRemovals_.pop_back();
    } else {
      ++i;
    }
  }
  // By position: an object's removal hooks may queue further removals for this same point.
  for (std::size_t i = 0; i < removals_.size(); ++i) {
    if (GameObject* object = removals_[i].get()) RemoveNow(*object);
  }
  removals_.clear();
  if (removed_.empty()) return;
  ApplyFrameListChanges();
  removed_.clear();
}

// Stops a component's routines before its hook runs, and handles an object before its children.
// Components that were not created get no OnRemove.
void Scene::NotifyRemoved(GameObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    component.StopAllRoutines();
    if (component.created_) component.OnRemove();
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i)
    NotifyRemoved(*object.children_[i]);
}

void Scene::RemoveNow(GameObject& object) {
  if (object.pendingRemoval_) return;
  if (object.activeInHierarchy_) object.Deactivate();
  object.MarkPendingRemoval();
  NotifyRemoved(object);
  std::erase_if(pendingStarts_,
                [](Component* component) { return component->gameObject().pendingRemoval(); });
  auto& siblings = object.parent_ != nullptr ? object.parent_->children_ : roots_;
  auto found = std::find_if(siblings.begin(), siblings.end(),
                            [&object](const auto& sibling) { return sibling.get() == &object; });
  if (found == siblings.end()) return;
  removed_.push_back(std::move(*found));
  siblings.erase(found);
}

void Scene::Unload() {
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    GameObject& object = *roots_[i];
    if (object.activeInHierarchy_) object.Deactivate();
    object.MarkPendingRemoval();
    NotifyRemoved(object);
  }
  routines_.StopEverything();
  pendingStarts_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  postRenderers_.clear();
  joining_.clear();
  leaving_.clear();
  removals_.clear();
  delayedRemovals_.clear();
  removed_.clear();
  roots_.clear();
}

}  // namespace fo
