// The base of every behaviour attached to a scene object, and its lifecycle.
//
// Lifecycle, as the frame calls it:
//   OnCreate      once, when the object is first shown (after its whole scene has been built)
//   OnEnable      each time the component becomes enabled on a shown object
//   OnStart       once, at the start point of the frame before the component's first update
//   OnUpdate      every frame, in hierarchy order        } opt-in: a component is called only
//   OnLateUpdate  every frame, after the timed routines  } when its class overrides the hook
//   OnPostRender  after a camera has rendered            }
//   OnDisable     when disabled or its object is hidden (routines of a hidden object stop)
//   OnRemove      when its object is removed (once created)
//   OnApplicationPause(paused), OnTriggerEnter/Stay/Exit(other) when the platform reports them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Message.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace fo {

class Engine;
class Fields;
class GameObject;
class Scene;
class Transform;
struct Services;

// Which per-frame hooks a class overrides, found at compile time so that the frame calls only
// the components that have something to do.
struct ComponentCallbacks {
  bool update = false;
  bool lateUpdate = false;
  bool postRender = false;
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  // The class name the game and its scripts know the component by ("LevelManager").
  virtual std::string_view ClassName() const = 0;
  // Lists the component's fields by name, once, for scene data, scripts and the debug overlay.
  virtual void Describe(Fields& fields);
  // A message sent by name; returns whether this component answers to it.
  virtual bool OnMessage(const Message& message);
  // The component as automation scripts read it: by default its object, "shown" or "hidden";
  // widgets give their state (a label its text). Setting takes the same text back.
  virtual std::string ScriptValue() const;
  virtual bool SetScriptValue(std::string_view text);

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnPostRender() {}
  virtual void OnDisable() {}
  virtual void OnRemove() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnTriggerEnter(GameObject& /*other*/) {}
  virtual void OnTriggerStay(GameObject& /*other*/) {}
  virtual void OnTriggerExit(GameObject& /*other*/) {}

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const { return *engine_; }
  Services& services() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled on a shown object that is not queued for removal. Read from the component itself
  // (its object keeps the flag in step), so that the frame's walks over thousands of components
  // touch no object.
  bool isActiveAndEnabled() const { return enabled_ && objectLive_; }
  bool created() const { return created_; }
  bool started() const { return started_; }
  const ComponentCallbacks& callbacks() const { return callbacks_; }
  bool hasFrameHooks() const {
    return callbacks_.update || callbacks_.lateUpdate || callbacks_.postRender;
  }

  // Starts a timed routine owned by this component. It runs at once up to its first wait. The
  // name (a literal or other text that outlives the routine) lets StopRoutine find it.
  RoutineHandle Start(Routine routine, std::string_view name = {});
  void StopAllRoutines();
  void StopRoutine(std::string_view name);
  bool IsRoutineRunning(std::string_view name) const;
  // Calls `call` after `first` seconds of game time and then every `interval` seconds, as a
  // routine named `name` (stopped like any routine).
  RoutineHandle Repeat(std::string_view name, float first, float interval,
                       std::function<void()> call);

 protected:
  // A component with nothing to do for a while (a silent sound source: thousands of them in a
  // battle, most of them silent most frames) steps out of the scene's frame lists, so that their
  // walks pass it by without reading it, and steps back in when woken: at the next phase that
  // walks them. Either may be called at any time, in a constructor too.
  void Doze();
  void Wake();
  bool dozing() const { return dozing_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class RoutineScheduler;

  GameObject* gameObject_ = nullptr;
  Engine* engine_ = nullptr;  // its object's scene's, kept here: read each frame by many
  ComponentCallbacks callbacks_;
  OwnedRoutines routines_;
  // Its place among its object's components: with the object's place in the hierarchy, where it
  // stands in the scene's frame lists.
  std::uint32_t slot_ = 0;
  bool enabled_ = true;
  bool objectLive_ = false;  // its object active in the hierarchy and not pending removal
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool listed_ = false;      // held by the scene's frame lists its hooks name
  bool listQueued_ = false;  // waits to join them at the next phase that walks them
  bool dozing_ = false;      // kept out of them until woken
};

template <typename T>
constexpr ComponentCallbacks CallbacksOf() {
  using Hook = void (Component::*)();
  return ComponentCallbacks{
      .update = !std::is_same_v<decltype(&T::OnUpdate), Hook>,
      .lateUpdate = !std::is_same_v<decltype(&T::OnLateUpdate), Hook>,
      .postRender = !std::is_same_v<decltype(&T::OnPostRender), Hook>,
  };
}

// Declares the class name of a component; put it in the public part of the class.
#define FO_COMPONENT(Name)                              \
  static constexpr std::string_view kClassName = #Name; \
  std::string_view ClassName() const override {         \
    return kClassName;                                  \
  }

}  // namespace fo
