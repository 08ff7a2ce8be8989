#include "engine/motion/routine.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  const promise_type& promise = finished.promise();
  // A nested routine hands control back to the one awaiting it, unless the whole routine
  // is stopping: then control returns to the scheduler, which destroys it.
  if (promise.continuation && !detail::RoutineScheduler::stopping(promise.slot))
    return promise.continuation;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) const noexcept {
  promise_type& parentPromise = parent.promise();
  // A routine asked to stop does not start new nested work.
  if (detail::RoutineScheduler::stopping(parentPromise.slot)) return std::noop_coroutine();
  promise_type& childPromise = child.promise();
  childPromise.slot = parentPromise.slot;
  childPromise.continuation = parent;
  return child;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

}  // namespace engine
