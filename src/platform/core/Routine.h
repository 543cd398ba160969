// Timed routines: C++20 coroutines owned by a component and resumed by the frame.
//
//   Routine Guard::Patrol() {
//     for (;;) {
//       Step();
//       co_await Wait(0.3f);              // seconds of game time: stands still at time scale 0
//     }
//   }
//   Routine Guard::Watch() {
//     co_await Start(AttackTarget());      // resumes when the attack has ended
//     co_await NextFrame();
//   }
//
// A routine runs at once when started, up to its first wait; afterwards it resumes only in the
// routine phase of the frame, never in the frame its wait began. A stopped routine never resumes
// and its frame is freed (at once, or when it next suspends if it stopped itself). Frames come
// from a pool, so starting routines in steady state does not reach the heap.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <string_view>
#include <vector>

namespace fo {

class Component;
class RoutineScheduler;
struct Clock;

enum class RoutineWait : std::uint8_t { kNone, kNextFrame, kGameTime, kRoutine };

struct RoutinePromise;

class Routine {
 public:
  using promise_type = RoutinePromise;
  using Handle = std::coroutine_handle<RoutinePromise>;

  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the frame to the scheduler.
  Handle Release();

 private:
  Handle handle_;
};

struct RoutinePromise {
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  std::string_view name;
  std::uint64_t id = 0;
  RoutineWait wait = RoutineWait::kNone;
  double wakeTime = 0.0;
  std::uint64_t wakeFrame = 0;
  RoutinePromise* awaiting = nullptr;     // the routine this one waits for
  RoutinePromise* firstWaiter = nullptr;  // routines waiting for this one, linked
  RoutinePromise* nextWaiter = nullptr;
  RoutinePromise* previousOwned = nullptr;  // the owner's routines, linked in starting order
  RoutinePromise* nextOwned = nullptr;
  std::size_t slot = 0;  // position in the scheduler's list
  bool running = false;
  bool stopped = false;
  std::exception_ptr error;

  Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  static void* operator new(std::size_t size);
  static void operator delete(void* frame, std::size_t size) noexcept;
};

// The routines one component owns, in the order they started, linked through their promises: a
// component's routines are stopped or found by name without a look at anyone else's.
struct OwnedRoutines {
  RoutinePromise* first = nullptr;
  RoutinePromise* last = nullptr;
};

// Names a started routine; awaiting it waits for its end. Cheap to copy; it never keeps the
// routine alive.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(RoutineScheduler* scheduler, std::uint64_t id) : scheduler_(scheduler), id_(id) {}

  bool running() const;
  void Stop() const;

  bool await_ready() const { return !running(); }
  bool await_suspend(Routine::Handle waiter) const;
  void await_resume() const noexcept {}

 private:
  RoutineScheduler* scheduler_ = nullptr;
  std::uint64_t id_ = 0;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle waiter) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle waiter) const noexcept;
  void await_resume() const noexcept {}
};

// Seconds of game time; 0 or less waits for the next frame.
inline WaitSeconds Wait(float seconds) {
  return WaitSeconds{seconds};
}
inline WaitNextFrame NextFrame() {
  return {};
}

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle Start(Component& owner, Routine routine, std::string_view name);
  void StopAll(const Component& owner);
  void Stop(const Component& owner, std::string_view name);
  void Stop(std::uint64_t id);
  bool IsRunning(const Component& owner, std::string_view name) const;
  bool IsRunning(std::uint64_t id) const { return Find(id) != nullptr; }
  // The routine phase of the frame: resumes every routine whose wait is over.
  void ResumeDue();
  // Takes a routine that is never to run and lets it go at the routine phase of a later frame:
  // its frame then waits in the pool, and the list of live routines has grown by room for it.
  // An owner that will run such routines later (a soldier that will fight) makes their room as
  // it is shown, so that many of them doing so at once later reach the heap no more.
  void Prime(Routine routine);
  // Frees every routine without resuming any (the scene is going away).
  void StopEverything();
  std::size_t liveCount() const;

  const Clock& clock() const { return clock_; }
  void LinkWaiter(RoutinePromise& waiter, std::uint64_t target_id);
  // Keeps the list's copy of the routine's wait in step with its promise: whoever changes a
  // promise's wait, wakeTime or wakeFrame calls it.
  void WaitChanged(const RoutinePromise& routine) {
    LiveRoutine& entry = live_[routine.slot];
    entry.wait = routine.wait;
    entry.wakeFrame = routine.wakeFrame;
    entry.wakeTime = routine.wakeTime;
  }

 private:
  class WalkGuard;

  // A live routine's id and frame; the frame is gone (nullptr) once the routine has finished
  // and until the list is compacted. Ids only grow, so the list stays in id order. The wait is
  // copied here, so that the routine phase tells the routines not yet due from the list alone:
  // a fight's thousands of waiting frames are not read every frame.
  struct LiveRoutine {
    std::uint64_t id;
    RoutinePromise* promise;
    RoutineWait wait = RoutineWait::kNone;
    std::uint64_t wakeFrame = 0;
    double wakeTime = 0.0;
  };
  // What the list's copy says: due, unless the routine is running or stopped.
  bool MayBeDue(const LiveRoutine& routine) const;

  RoutinePromise* Find(std::uint64_t id) const;
  static void LinkToOwner(RoutinePromise& routine);
  static void UnlinkFromOwner(RoutinePromise& routine);
  template <typename Match>
  void StopOwned(const Component& owner, Match&& match);
  void Resume(RoutinePromise& routine);
  void StopRoutine(RoutinePromise& routine);
  // Frees the frame; waiters resume now when the routine ran to its end, next frame otherwise.
  void Finish(RoutinePromise& routine, bool completed);
  bool IsDue(const RoutinePromise& routine) const;
  void Compact();
  void ReleasePrimed();

  const Clock& clock_;
  std::vector<LiveRoutine> live_;
  std::vector<Routine> primed_;
  std::uint64_t primedFrame_ = 0;  // when the last was primed
  std::uint64_t nextId_ = 1;
  int phaseDepth_ = 0;
  bool holes_ = false;
};

}  // namespace fo
