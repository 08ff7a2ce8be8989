/*
 * Holds one process-wide switch that BackgroundResult reads whenever it runs.
 */
#include "engine/io/detail/background_work.h"

#include <atomic>

namespace engine::detail {
namespace {

// While true, BackgroundResult blocks in get() instead of deferring again.
std::atomic<bool> waitForWork{true};

}  // namespace

bool waitForBackgroundWork() { return waitForWork; }
void setWaitForBackgroundWork(bool wait) { waitForWork = wait; }

}  // namespace engine::detail
