/*
 * Runs queued jobs on a fixed set of threads. post() appends a job under the mutex and wakes one
 * thread; each work() loop takes from the front.
 */
#include "engine/base/worker_pool.h"

#include <algorithm>

#include <pthread.h>

namespace engine {

WorkerPool& WorkerPool::shared() {
  // hardware_concurrency() may return 0, and the clamp turns the resulting -1 into 1; 8 cores give
  // 7, cut to 4.
  static WorkerPool pool(std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4));
  return pool;
}

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < std::max(threads, 1); ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerPool::work() {
  pthread_setname_np(pthread_self(), "worker");  // so profilers tell the workers apart
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs without the lock, so other threads can queue and take jobs meanwhile.
    job();
  }
}

}  // namespace engine
