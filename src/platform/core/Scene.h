// A scene: the object tree of one of the game's scenes, its per-frame component lists, its
// timed routines and its queued removals. The engine runs the frame phases on it; a scene load
// discards the whole scene.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace fo {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  // A number no other scene of the process has had: tells a reload of the same scene apart
  // from the scene before it, for whoever keeps what it found in a scene.
  std::uint64_t serial() const { return serial_; }
  // While the scene's builder runs, no lifecycle hook is called; once built, every object that
  // is shown is created and enabled in hierarchy order.
  bool building() const { return building_; }

  GameObject& CreateObject(std::string name);
  std::size_t rootCount() const { return roots_.size(); }
  GameObject* root(std::size_t index) const;

  // The first object with that name in hierarchy order, shown or hidden.
  GameObject* Find(std::string_view name) const;
  // The first component of that type in hierarchy order.
  template <typename T>
  T* FindComponent(bool include_hidden = true) const;
  template <typename T>
  std::vector<T*> FindComponents(bool include_hidden = true) const;
  // Calls visit(GameObject&) for every object, depth first, in hierarchy order.
  template <typename Visit>
  void ForEachObject(Visit&& visit) const;

  // Queues the object (and everything below it) for removal at this frame's removal point, or
  // at the first removal point after `delay` seconds of game time.
  void Remove(GameObject& object, float delay = 0.0f);

  RoutineScheduler& routines() { return routines_; }

  // Frame phases, called by the engine in its fixed order.
  void FinishBuilding();
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunPostRender();
  void RunRemovals();
  // Hides and removes everything (the scene is being replaced).
  void Unload();

  void QueueStart(Component& component);

 private:
  friend class GameObject;
  friend class Component;  // dozing and waking

  // A frame list's entry carries its object's order key, so that placing newcomers among
  // thousands of entries reads no component (kept in step when the tree is numbered anew).
  struct Listed {
    std::uint64_t key;
    Component* component;
  };
  using FrameList = std::vector<Listed>;

  struct DelayedRemoval {
    Ref<GameObject> object;
    double at;
  };

  // The frame lists follow showing, hiding, new components and removals as they happen: each
  // change waits for the next phase that walks the lists (a walk never sees its list change) and
  // then costs the components that changed, placed by their order keys. They are built from the
  // tree only once the scene is built, or after an object moved to another parent.
  void ApplyFrameListChanges();
  void RebuildFrameLists();
  // Hierarchy order of components: their objects' order (the key), then their place on the
  // object.
  static bool InKeyOrder(std::uint64_t a_key, const Component* a, std::uint64_t b_key,
                         const Component* b);
  static bool InFrameOrder(const Component* a, const Component* b);
  static void RemoveFrom(FrameList& list, const std::vector<Component*>& leaving,
                         bool ComponentCallbacks::*hook);
  static void MergeInto(FrameList& list, const std::vector<Component*>& joining,
                        bool ComponentCallbacks::*hook);
  void MarkFrameListsStale() { frameListsStale_ = true; }
  void ListComponent(Component& component);
  void ListComponents(GameObject& object);
  void UnlistComponents(GameObject& object);
  void UnlistComponent(Component& component);
  // Gives a new object, the last of its siblings, an order key between its neighbours in
  // hierarchy order, or numbers the whole tree afresh when they leave no room.
  void PlaceInOrder(GameObject& object);
  void NumberObjects();
  std::uint64_t OrderKeyBefore(const GameObject& last_sibling) const;
  std::uint64_t OrderKeyAfter(const GameObject& last_sibling) const;
  const std::vector<std::unique_ptr<GameObject>>& SiblingsOf(const GameObject& object) const;
  void RemoveNow(GameObject& object);
  static void NotifyRemoved(GameObject& object);

  Engine* engine_;
  std::string name_;
  int buildIndex_;
  std::uint64_t serial_;
  bool building_ = true;
  bool frameListsStale_ = true;
  std::uint64_t orderSpacing_ = 1;  // between neighbours when the tree was last numbered
  std::vector<std::unique_ptr<GameObject>> roots_;
  FrameList updaters_;
  FrameList lateUpdaters_;
  FrameList postRenderers_;
  std::vector<Component*> joining_;  // shown or added since the lists last changed
  std::vector<Component*> leaving_;  // hidden or removed since then
  std::vector<Component*> pendingStarts_;
  std::vector<Ref<GameObject>> removals_;
  // Out of the tree at this removal point, freed once the frame lists have let them go.
  std::vector<std::unique_ptr<GameObject>> removed_;
  std::vector<DelayedRemoval> delayedRemovals_;
  RoutineScheduler routines_;
};

template <typename Visit>
void Scene::ForEachObject(Visit&& visit) const {
  struct Walker {
    Visit& visit;
    void operator()(GameObject& object) const {
      visit(object);
      for (std::size_t i = 0; i < object.childCount(); ++i)
        (*this)(*object.child(i));
    }
  };
  Walker walker{visit};
  for (std::size_t i = 0; i < roots_.size(); ++i)
    walker(*roots_[i]);
}

template <typename T>
T* Scene::FindComponent(bool include_hidden) const {
  T* found = nullptr;
  ForEachObject([&](GameObject& object) {
    if (found == nullptr && (include_hidden || object.activeInHierarchy())) {
      found = object.GetComponent<T>();
    }
  });
  return found;
}

template <typename T>
std::vector<T*> Scene::FindComponents(bool include_hidden) const {
  std::vector<T*> found;
  ForEachObject([&](GameObject& object) {
    if (include_hidden || object.activeInHierarchy()) {
      for (T* match : object.GetComponents<T>())
        found.push_back(match);
    }
  });
  return found;
}

}  // namespace fo
