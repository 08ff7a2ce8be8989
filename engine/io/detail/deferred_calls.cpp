#include "engine/io/detail/deferred_calls.h"

#include <utility>
#include <vector>

namespace engine::detail {
namespace {

std::vector<std::function<void()>>& queue() {
  static std::vector<std::function<void()>> calls;
  return calls;
}

}  // namespace

void deferToPoll(std::function<void()> fn) { queue().push_back(std::move(fn)); }

void runDeferredCalls() {
  std::vector<std::function<void()>> now;
  now.swap(queue());
  for (auto& fn : now) fn();
}

std::size_t deferredCallCount() { return queue().size(); }

void clearDeferredCalls() { queue().clear(); }

}  // namespace engine::detail
