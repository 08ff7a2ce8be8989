#pragma once
// A small pool of worker threads for CPU work that must not hold up the frame (decoding
// pictures, checking downloads). Jobs run in the order they were queued; a job must not touch
// scene objects or GL, only the data it was given. Results come back through the future that
// run() returns, which the main thread polls (ready()) or waits on.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
 public:
  // The engine's shared pool: one thread per spare core, at least one and at most four.
  static WorkerPool& shared();

  explicit WorkerPool(int threads);
  // Jobs still queued are dropped (their futures report a broken promise); running ones
  // finish first.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  template <class F>
  auto run(F job) -> std::future<decltype(job())> {
    using R = decltype(job());
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(job));
    std::future<R> result = task->get_future();
    post([task] { (*task)(); });
    return result;
  }

  int threadCount() const { return static_cast<int>(threads_.size()); }

 private:
  void post(std::function<void()> job);
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
