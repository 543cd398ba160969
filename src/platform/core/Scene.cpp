/*
 * Runs the frame phases of one scene over a tree of objects it owns: starts, updates, late
 * updates, post-render calls and removals. The frame lists and the pending starts hold plain
 * pointers into that tree, so a structure change sets a flag and the next phase rebuilds the lists
 * before reading them. Remove only queues an object and RunRemovals carries it out, which lets the
 * other phases walk their lists without objects vanishing under them.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace fo {
namespace {
// Counting starts at 1, so 0 is never a scene's serial.
std::uint64_t NextSceneSerial() {
  static std::uint64_t last = 0;
  return ++last;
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
  MarkStructureChanged();
  // While building, activation waits for FinishBuilding. Afterwards it happens here, with the
  // object already in roots_, so hooks that search the scene find it.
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
// showing an object later rebuilds them without allocating.
void Scene::RebuildFrameLists() {
  updaters_.clear();
  lateUpdaters_.clear();
  postRenderers_.clear();
  std::size_t updates = 0;
  std::size_t late_updates = 0;
  std::size_t post_renders = 0;
  ForEachObject([&](GameObject& object) {
    for (const auto& component : object.components()) {
      const ComponentCallbacks& callbacks = component->callbacks();
      updates += callbacks.update ? 1 : 0;
      late_updates += callbacks.lateUpdate ? 1 : 0;
      post_renders += callbacks.postRender ? 1 : 0;
      if (!object.activeInHierarchy()) continue;
      if (callbacks.update) updaters_.push_back(component.get());
      if (callbacks.lateUpdate) lateUpdaters_.push_back(component.get());
      if (callbacks.postRender) postRenderers_.push_back(component.get());
    }
  });
  updaters_.reserve(updates);
  lateUpdaters_.reserve(late_updates);
  postRenderers_.reserve(post_renders);
  structureChanged_ = false;
}

namespace {
// Walks a snapshot of a frame list by position: components added meanwhile wait for the next
// frame, and removals cannot happen before the removal point.
template <typename Call>
void RunList(const std::vector<Component*>& list, Call&& call) {
  // Only the count is fixed; the list itself is not copied. The second test in the loop ends it if
  // a call has emptied the list.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count && i < list.size(); ++i) {
    Component& component = *list[i];
    if (component.started() && component.isActiveAndEnabled()) call(component);
  }
}
}  // namespace

void Scene::RunUpdates() {
  if (structureChanged_) RebuildFrameLists();
  RunList(updaters_, [](Component& component) { component.OnUpdate(); });
}

void Scene::RunLateUpdates() {
  if (structureChanged_) RebuildFrameLists();
  RunList(lateUpdaters_, [](Component& component) { component.OnLateUpdate(); });
}

void Scene::RunPostRender() {
  if (structureChanged_) RebuildFrameLists();
  RunList(postRenderers_, [](Component& component) { component.OnPostRender(); });
}

void Scene::RunRemovals() {
  const double now = engine_->clock().time;
  // The last entry fills the gap, so i stays put to look at that one too: with A and C due, the
  // list A, B, C shrinks to C, B and then to B.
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
  // Must come after the marking, which the test reads, and before the erase below frees the
  // components these plain pointers name.
  std::erase_if(pendingStarts_,
                [](Component* component) { return component->gameObject().pendingRemoval(); });
  auto& siblings = object.parent_ != nullptr ? object.parent_->children_ : roots_;
  auto found = std::find_if(siblings.begin(), siblings.end(),
                            [&object](const auto& sibling) { return sibling.get() == &object; });
  if (found != siblings.end()) siblings.erase(found);
  MarkStructureChanged();
}

// Hides every root and tells it of its removal while the other roots still exist, and only then
// frees the objects. Clearing roots_ comes last because the lists and routines refer into the
// tree. A second call finds no roots and runs no hooks.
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
  removals_.clear();
  delayedRemovals_.clear();
  roots_.clear();
}

}  // namespace fo
