/*
 * Passes a component's requests on to what carries them out: visibility to its game object, frame
 * lists to the scene, routines to the scene's scheduler. These paths run through gameObject_, so
 * they need a component that is attached to an object; Doze and Wake test for that themselves.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace fo {

Component::~Component() {
  // A routine started after its owner's removal hooks (by a later hook) goes with its owner
  // rather than resuming after it.
  if (routines_.first != nullptr) routines_.first->scheduler->StopAll(*this);
}

void Component::Describe(Fields&) {}
bool Component::OnMessage(const Message&) {
  return false;
}

std::string Component::ScriptValue() const {
  return gameObject_->activeInHierarchy() ? "shown" : "hidden";
}

// Text other than the two words is refused and leaves the object untouched.
bool Component::SetScriptValue(std::string_view text) {
  if (text != "shown" && text != "hidden") return false;
  gameObject_->SetActive(text == "shown");
  return true;
}

Transform& Component::transform() const {
  return gameObject_->transform();
}
Scene& Component::scene() const {
  return gameObject_->scene();
}
Services& Component::services() const {
  return engine().services();
}

void Component::Doze() {
  if (dozing_) return;
  dozing_ = true;
  // Before an object is attached, as in a constructor, the flag alone records the wish.
  if (gameObject_ != nullptr) scene().UnlistComponent(*this);
}

void Component::Wake() {
  if (!dozing_) return;
  dozing_ = false;
  if (gameObject_ != nullptr && gameObject_->activeInHierarchy()) scene().ListComponent(*this);
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On a hidden object, or while the scene is being built, the flag changes but no hook runs here.
  if (!gameObject_->activeInHierarchy() || scene().building()) return;
  if (enabled) {
    OnEnable();
    scene().QueueStart(*this);
  } else {
    OnDisable();
  }
}

RoutineHandle Component::Start(Routine routine, std::string_view name) {
  return scene().routines().Start(*this, std::move(routine), name);
}

void Component::StopAllRoutines() {
  scene().routines().StopAll(*this);
}
void Component::StopRoutine(std::string_view name) {
  scene().routines().Stop(*this, name);
}
bool Component::IsRoutineRunning(std::string_view name) const {
  return scene().routines().IsRunning(*this, name);
}

namespace {
// The loop has no exit, so calls go on until the routine is stopped. The function is taken by
// value and so lives in the coroutine across its waits. With first 2 and interval 0.5, it waits 2
// seconds, calls, then waits 0.5 before each further call.
Routine RepeatCalls(float first, float interval, std::function<void()> call) {
  co_await Wait(first);
  for (;;) {
    call();
    co_await Wait(interval);
  }
}
}  // namespace

RoutineHandle Component::Repeat(std::string_view name, float first, float interval,
                                std::function<void()> call) {
  return Start(RepeatCalls(first, interval, std::move(call)), name);
}

}  // namespace fo
