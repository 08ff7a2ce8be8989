#pragma once
// Routines: work that spans frames, written as C++20 coroutines and owned by a scene object.
//
//   Routine blink(Image* eye) {
//     eye->setSprite(half);
//     co_await nextFrame();
//     eye->setSprite(closed);
//     co_await seconds(0.15f);
//   }
//   RoutineHandle h = startRoutine(owner, blink(eye));
//
// Contents: Routine (the coroutine type); what a routine can await: nextFrame(),
// seconds(t), secondsRealtime(t), endOfFrame(), until(predicate), another Routine (runs it
// to completion), a RoutineHandle (waits until that routine is no longer running).
// Starting and stopping are in routines.h.
//
// An exception leaving a routine (or a nested one, or an until() predicate) is logged as an
// error and stops that routine; it never reaches the frame loop.
//
// Main thread only.

#include "engine/motion/detail/routine_scheduler.h"
#include "engine/motion/routine_handle.h"
#include "engine/motion/routines.h"

#include <concepts>
#include <coroutine>
#include <type_traits>
#include <utility>

namespace engine {

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // Hands control to the awaiting routine when a nested routine completes.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::RoutineSlot slot;              // the started routine this coroutine runs under
    std::coroutine_handle<> continuation;  // the awaiting routine, when nested

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    // Created suspended: startRoutine or the awaiting routine runs it.
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept { detail::RoutineScheduler::fail(slot); }
  };

  // Awaiting a routine runs it at once, as part of the awaiting routine, and continues
  // when it completes. A routine that was already started or completed is not run again.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) const noexcept;
    void await_resume() const noexcept {}
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  // A routine that was never started is simply discarded.
  ~Routine();

  NestedAwaiter operator co_await() const noexcept { return {handle_}; }

  // Takes the coroutine out of this object (startRoutine owns it from then on).
  Handle release() noexcept { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

namespace detail {

struct WaitAwaiter {
  RoutineWait wait;
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle self) const noexcept {
    RoutineScheduler::suspend(self.promise().slot, self, wait, seconds);
  }
  void await_resume() const noexcept {}
};

template <class Predicate>
struct UntilAwaiter {
  Predicate predicate;
  // A predicate that already holds does not suspend.
  bool await_ready() { return static_cast<bool>(predicate()); }
  void await_suspend(Routine::Handle self) noexcept {
    RoutineScheduler::suspendUntil(self.promise().slot, self, &check, this);
  }
  void await_resume() const noexcept {}
  static bool check(void* self) { return static_cast<bool>(static_cast<UntilAwaiter*>(self)->predicate()); }
};

struct HandleAwaiter {
  RoutineHandle handle;
  bool await_ready() const { return !handle.isRunning(); }
  void await_suspend(Routine::Handle self) noexcept {
    RoutineScheduler::suspendUntil(self.promise().slot, self, &check, this);
  }
  void await_resume() const noexcept {}
  static bool check(void* self) { return !static_cast<HandleAwaiter*>(self)->handle.isRunning(); }
};

}  // namespace detail

// Resumes at the next frame's routine phase.
inline detail::WaitAwaiter nextFrame() { return {detail::RoutineWait::NextFrame, 0}; }
// Resumes on the first frame at which t seconds of scaled time have passed since the await
// (the frame where Time::time() >= start + t). t <= 0 resumes at the next frame.
inline detail::WaitAwaiter seconds(float t) { return {detail::RoutineWait::Seconds, t}; }
// As seconds(), in unscaled time: timeScale does not stretch it.
inline detail::WaitAwaiter secondsRealtime(float t) { return {detail::RoutineWait::SecondsRealtime, t}; }
// Resumes after the current frame was drawn (Routines::resumeEndOfFrame).
inline detail::WaitAwaiter endOfFrame() { return {detail::RoutineWait::EndOfFrame, 0}; }

// Continues at once when the predicate holds already; otherwise checks it once per frame, at
// the routine phase of each later frame, and resumes the first time it holds.
template <class Predicate>
  requires std::predicate<std::decay_t<Predicate>&>
detail::UntilAwaiter<std::decay_t<Predicate>> until(Predicate&& predicate) {
  return {std::forward<Predicate>(predicate)};
}

// Awaiting a handle waits until that routine finished or was stopped (checked once per
// frame, like until()).
inline detail::HandleAwaiter operator co_await(RoutineHandle handle) { return {handle}; }

}  // namespace engine
