/*
 * Keeps a list of callbacks in the current EngineContext and runs them in the order they were
 * queued.
 */
#include "engine/io/detail/deferred_calls.h"

#include "engine/base/engine_context.h"

#include <utility>
#include <vector>

namespace engine::detail {
namespace {

struct Queue {
  static constexpr ContextSlot kSlot = ContextSlot::DeferredCalls;
  std::vector<std::function<void()>> calls;
};

std::vector<std::function<void()>>& queue() { return EngineContext::current().state<Queue>().calls; }

}  // namespace

void deferToPoll(std::function<void()> fn) { queue().push_back(std::move(fn)); }

void runDeferredCalls() {
  std::vector<std::function<void()>> now;
  // The swap empties the queue first, so a callback that defers more work does not grow the vector
  // being looped over.
  now.swap(queue());
  for (auto& fn : now) fn();
}

std::size_t deferredCallCount() { return queue().size(); }

void clearDeferredCalls() { queue().clear(); }

}  // namespace engine::detail
