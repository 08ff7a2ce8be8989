#pragma once
// Work that engine I/O hands back to the main thread's poll step instead of doing it inside
// the call that asked for it, so every result arrives the same way (from
// WebRequest::poll()) whether it needed the network or not.

#include <cstddef>
#include <functional>

namespace engine::detail {

// Queues fn to run at the end of the next WebRequest::poll(). Main thread only.
void deferToPoll(std::function<void()> fn);
// Runs what was queued before this call; work queued while running waits for the next one.
void runDeferredCalls();
std::size_t deferredCallCount();
// Drops queued work without running it.
void clearDeferredCalls();

}  // namespace engine::detail
