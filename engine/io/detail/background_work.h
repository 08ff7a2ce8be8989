#pragma once
// CPU work that must not hold up the frame (checking a download, decoding a bundle's
// picture) runs on the engine's worker pool; its result comes back on the main thread from a
// later WebRequest::poll(), like every other result of engine I/O.
//
// Work must not touch scene objects, GL or main-thread state, only what it captured.

#include "engine/base/worker_pool.h"
#include "engine/io/detail/deferred_calls.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>

namespace engine::detail {

// Whether poll() waits for a result that is not in yet (see WebRequest::setWaitForBackgroundWork).
bool waitForBackgroundWork();
void setWaitForBackgroundWork(bool wait);

// Looks once per poll until the result is in, then hands it over.
template <class R>
struct BackgroundResult {
  std::shared_ptr<std::future<R>> result;
  std::function<void(R)> done;
  void operator()() const {
    if (!waitForBackgroundWork() && result->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      deferToPoll(*this);
      return;
    }
    done(result->get());
  }
};

// Runs work on a worker and then done(result) on the main thread. Main thread only.
template <class R>
void runInBackground(std::function<R()> work, std::function<void(R)> done) {
  auto result = std::make_shared<std::future<R>>(WorkerPool::shared().run(std::move(work)));
  deferToPoll(BackgroundResult<R>{std::move(result), std::move(done)});
}

}  // namespace engine::detail
