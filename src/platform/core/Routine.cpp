#include "platform/core/Routine.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectMemory.h"
#include "platform/core/Prefetch.h"

namespace fo {
namespace {

// A wait counts as over when game time has reached its end within this margin, so that waits
// of whole frames land on the frame they name despite rounding in the sum of frame durations.
constexpr double kTimeMargin = 1e-6;

}  // namespace

// Holds compaction of the routine list while a loop walks it by position; the list is compacted
// when the outermost walk ends.
class RoutineScheduler::WalkGuard {
 public:
  explicit WalkGuard(RoutineScheduler& scheduler) : scheduler_(scheduler) {
    ++scheduler_.phaseDepth_;
  }
  ~WalkGuard() {
    // Walks nest when a resumed routine stops others. Only the outermost one compacts, as the
    // outer loops still rely on their positions.
    if (--scheduler_.phaseDepth_ == 0) scheduler_.Compact();
  }
  WalkGuard(const WalkGuard&) = delete;
  WalkGuard& operator=(const WalkGuard&) = delete;

 private:
  RoutineScheduler& scheduler_;
};

// Frames live with the objects (ObjectMemory.h): the frames of one routine of every soldier,
// started one after another, lie one after another, as the scheduler visits them.
void* RoutinePromise::operator new(std::size_t size) {
  return AllocateObject(size);
}
void RoutinePromise::operator delete(void* frame, std::size_t size) noexcept {
  FreeObject(frame, size);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// The caller owns the frame from here on; emptying handle_ keeps the destructor from destroying it
// as well.
Routine::Handle Routine::Release() {
  Handle handle = handle_;
  handle_ = {};
  return handle;
}

// True while the routine is listed and not stopped, so also while it merely waits. The id is
// looked up on each call, so asking after the frame is gone is fine as long as the scheduler
// lives.
bool RoutineHandle::running() const {
  return scheduler_ != nullptr && scheduler_->IsRunning(id_);
}

void RoutineHandle::Stop() const {
  if (scheduler_ != nullptr) scheduler_->Stop(id_);
}

bool RoutineHandle::await_suspend(Routine::Handle waiter) const {
  RoutinePromise& promise = waiter.promise();
  if (promise.stopped) return true;  // suspends for good; the scheduler frees it
  promise.scheduler->LinkWaiter(promise, id_);
  return true;
}

void WaitSeconds::await_suspend(Routine::Handle waiter) const noexcept {
  RoutinePromise& promise = waiter.promise();
  const Clock& clock = promise.scheduler->clock();
  promise.wakeFrame = clock.frame + 1;
  if (seconds > 0.0f) {
    promise.wait = RoutineWait::kGameTime;
    promise.wakeTime = clock.time + seconds;
  } else {
    promise.wait = RoutineWait::kNextFrame;
  }
  promise.scheduler->WaitChanged(promise);
}

void WaitNextFrame::await_suspend(Routine::Handle waiter) const noexcept {
  RoutinePromise& promise = waiter.promise();
  promise.wait = RoutineWait::kNextFrame;
  promise.wakeFrame = promise.scheduler->clock().frame + 1;
  promise.scheduler->WaitChanged(promise);
}

RoutineScheduler::~RoutineScheduler() {
  StopEverything();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, std::string_view name) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  RoutinePromise& promise = handle.promise();
  promise.scheduler = this;
  promise.owner = &owner;
  promise.name = name;
  promise.id = nextId_++;
  // The room of finished routines is taken back before the list would grow into new memory.
  if (live_.size() == live_.capacity() && phaseDepth_ == 0) Compact();
  promise.slot = live_.size();
  live_.push_back({promise.id, &promise});
  LinkToOwner(promise);
  const std::uint64_t id = promise.id;
  Resume(promise);
  return RoutineHandle(this, id);
}

void RoutineScheduler::LinkWaiter(RoutinePromise& waiter, std::uint64_t target_id) {
  RoutinePromise* target = Find(target_id);
  waiter.wait = RoutineWait::kRoutine;
  if (target == nullptr) {  // ended in between: go on next frame
    waiter.wait = RoutineWait::kNextFrame;
    waiter.wakeFrame = clock_.frame + 1;
  }
  WaitChanged(waiter);
  if (target == nullptr) return;
  waiter.awaiting = target;
  waiter.nextWaiter = target->firstWaiter;
  target->firstWaiter = &waiter;
}

RoutinePromise* RoutineScheduler::Find(std::uint64_t id) const {
  const auto found = std::lower_bound(
      live_.begin(), live_.end(), id,
      [](const LiveRoutine& routine, std::uint64_t wanted) { return routine.id < wanted; });
  if (found == live_.end() || found->id != id) return nullptr;
  RoutinePromise* promise = found->promise;
  return promise != nullptr && !promise->stopped ? promise : nullptr;
}

void RoutineScheduler::LinkToOwner(RoutinePromise& routine) {
  OwnedRoutines& owned = routine.owner->routines_;
  routine.previousOwned = owned.last;
  routine.nextOwned = nullptr;
  (owned.last != nullptr ? owned.last->nextOwned : owned.first) = &routine;
  owned.last = &routine;
}

// A routine leaves its owner's list as it stops, so the list holds running routines only and an
// owner going away leaves nothing that points at it.
void RoutineScheduler::UnlinkFromOwner(RoutinePromise& routine) {
  if (routine.owner == nullptr) return;
  OwnedRoutines& owned = routine.owner->routines_;
  (routine.previousOwned != nullptr ? routine.previousOwned->nextOwned : owned.first) =
      routine.nextOwned;
  (routine.nextOwned != nullptr ? routine.nextOwned->previousOwned : owned.last) =
      routine.previousOwned;
  routine.previousOwned = nullptr;
  routine.nextOwned = nullptr;
  routine.owner = nullptr;
}

void RoutineScheduler::Resume(RoutinePromise& routine) {
  Routine::Handle handle = Routine::Handle::from_promise(routine);
  routine.wait = RoutineWait::kNone;
  WaitChanged(routine);
  routine.running = true;
  handle.resume();
  routine.running = false;
  if (routine.error) {
    std::exception_ptr error = routine.error;
    Finish(routine, false);
    std::rethrow_exception(error);
  }
  if (routine.stopped) {
    Finish(routine, false);
  } else if (handle.done()) {
    Finish(routine, true);
  }
}

void RoutineScheduler::StopRoutine(RoutinePromise& routine) {
  if (routine.stopped) return;
  routine.stopped = true;
  UnlinkFromOwner(routine);
  // A routine that stopped itself (or an owner of its caller chain) is still on the stack; it is
  // freed when it next suspends.
  if (!routine.running) Finish(routine, false);
}

// From the front of the owner's list each time: a stopped routine leaves it, and freeing its frame
// may stop or start others of the same owner.
template <typename Match>
void RoutineScheduler::StopOwned(const Component& owner, Match&& match) {
  RoutinePromise* routine = owner.routines_.first;
  while (routine != nullptr) {
    if (match(*routine)) {
      StopRoutine(*routine);
      routine = owner.routines_.first;
    } else {
      routine = routine->nextOwned;
    }
  }
}

void RoutineScheduler::StopAll(const Component& owner) {
  StopOwned(owner, [](const RoutinePromise&) { return true; });
}

void RoutineScheduler::Stop(const Component& owner, std::string_view name) {
  StopOwned(owner, [name](const RoutinePromise& routine) { return routine.name == name; });
}

void RoutineScheduler::Stop(std::uint64_t id) {
  if (RoutinePromise* promise = Find(id)) StopRoutine(*promise);
}

bool RoutineScheduler::IsRunning(const Component& owner, std::string_view name) const {
  for (const RoutinePromise* routine = owner.routines_.first; routine != nullptr;
       routine = routine->nextOwned) {
    if (routine->name == name) return true;
  }
  return false;
}

void RoutineScheduler::Finish(RoutinePromise& routine, bool completed) {
  // Leave the list of the routine this one was waiting for.
  if (RoutinePromise* target = routine.awaiting) {
    RoutinePromise** link = &target->firstWaiter;
    while (*link != nullptr && *link != &routine)
      link = &(*link)->nextWaiter;
    if (*link == &routine) *link = routine.nextWaiter;
  }
  RoutinePromise* waiter = routine.firstWaiter;
  UnlinkFromOwner(routine);
  live_[routine.slot].promise = nullptr;
  holes_ = true;
  Routine::Handle::from_promise(routine).destroy();

  while (waiter != nullptr) {
    RoutinePromise* next = waiter->nextWaiter;
    waiter->awaiting = nullptr;
    waiter->nextWaiter = nullptr;
    if (completed) {
      Resume(*waiter);
    } else {
      waiter->wait = RoutineWait::kNextFrame;
      waiter->wakeFrame = clock_.frame + 1;
      WaitChanged(*waiter);
    }
    waiter = next;
  }
}

bool RoutineScheduler::MayBeDue(const LiveRoutine& routine) const {
  if (routine.promise == nullptr || clock_.frame < routine.wakeFrame) return false;
  return routine.wait == RoutineWait::kNextFrame ||
         (routine.wait == RoutineWait::kGameTime && clock_.time + kTimeMargin >= routine.wakeTime);
}

bool RoutineScheduler::IsDue(const RoutinePromise& routine) const {
  if (routine.running || routine.stopped || clock_.frame < routine.wakeFrame) return false;
  switch (routine.wait) {
    case RoutineWait::kNextFrame:
      return true;
    case RoutineWait::kGameTime:
      // With wakeTime 10.5 a clock at 10.4999995 already counts, since adding the margin gives
      // 10.5000005.
      return clock_.time + kTimeMargin >= routine.wakeTime;
    case RoutineWait::kNone:
    case RoutineWait::kRoutine:
      return false;
  }
  return false;
}

void RoutineScheduler::Prime(Routine routine) {
  // The body has not run, as a routine starts suspended. Holding the primed frames together makes
  // each take a block of its own; freed one by one, they could share a single block.
  primed_.push_back(std::move(routine));
  primedFrame_ = clock_.frame;
}

void RoutineScheduler::ReleasePrimed() {
  if (primed_.empty() || clock_.frame <= primedFrame_) return;
  live_.reserve(live_.capacity() + primed_.size());
  primed_.clear();  // each frame back to the pool
}

void RoutineScheduler::ResumeDue() {
  ReleasePrimed();
  WalkGuard guard(*this);
  // Routines started during the phase are appended; they have just run and are not due yet.
  // The frames of thousands of routines are not in the cache: each is asked for a few places
  // ahead.
  for (std::size_t i = 0; i < live_.size(); ++i) {
    const std::size_t ahead = i + kPrefetchAhead;
    if (ahead < live_.size() && MayBeDue(live_[ahead])) PrefetchObject(live_[ahead].promise);
    if (!MayBeDue(live_[i])) continue;
    RoutinePromise* promise = live_[i].promise;
    if (IsDue(*promise)) Resume(*promise);
  }
}

void RoutineScheduler::StopEverything() {
  primed_.clear();
  WalkGuard guard(*this);
  for (std::size_t i = 0; i < live_.size(); ++i) {
    RoutinePromise* promise = live_[i].promise;
    if (promise == nullptr) continue;
    promise->stopped = true;
    UnlinkFromOwner(*promise);
    promise->firstWaiter = nullptr;  // everyone goes; nobody is to be woken
    promise->awaiting = nullptr;
    if (!promise->running) Finish(*promise, false);
  }
}

std::size_t RoutineScheduler::liveCount() const {
  std::size_t count = 0;
  for (const LiveRoutine& routine : live_)
    count += routine.promise != nullptr && !routine.promise->stopped;
  return count;
}

void RoutineScheduler::Compact() {
  if (!holes_) return;
  std::size_t kept = 0;
  for (const LiveRoutine& routine : live_) {
    if (routine.promise == nullptr) continue;
    routine.promise->slot = kept;
    live_[kept++] = routine;
  }
  live_.resize(kept);
  holes_ = false;
}

}  // namespace fo
