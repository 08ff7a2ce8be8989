#pragma once
// Shared by the web request and bundle cache tests: a fresh data folder per test, one
// loopback server per test program serving a folder of bundle fixtures, and a loop that
// polls until a condition holds. Each test's addresses carry the test's name as their query,
// so counts of requests and cache entries never mix between tests.

#include "engine/base/log.h"
#include "engine/base/worker_pool.h"
#include "engine/io/bundle_cache.h"
#include "engine/io/paths.h"
#include "engine/io/web_request.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/support/bundle_server.h"
#include "tests/support/engine_reset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::test {

inline std::string fixture(const std::string& name) { return std::string(VELLORY_TEST_DATA_DIR) + "/bundles/" + name; }

// Polls (waiting for transfer activity in between) until done() holds. The limit only keeps
// a broken build from hanging; no test depends on how long anything takes.
inline bool pollUntil(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    WebRequest::wait(20);
    WebRequest::poll();
  }
  return true;
}

// Keeps every thread of the shared worker pool busy until release(), so a test sees which
// results wait for a worker and which come on the main thread regardless.
class HeldWorkers {
 public:
  HeldWorkers() {
    const int threads = WorkerPool::shared().threadCount();
    for (int i = 0; i < threads; ++i) {
      jobs_.push_back(WorkerPool::shared().run([this] {
        std::unique_lock lock(mutex_);
        ++holding_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
      }));
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return holding_ == threads; });
  }
  ~HeldWorkers() { release(); }
  HeldWorkers(const HeldWorkers&) = delete;
  HeldWorkers& operator=(const HeldWorkers&) = delete;

  void release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
    for (std::future<void>& job : jobs_) job.wait();
    jobs_.clear();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int holding_ = 0;
  bool released_ = false;
  std::vector<std::future<void>> jobs_;
};

// The folder the shared server serves (fixtures copied in; tests may add files with names
// of their own) and the server itself, started on first use.
struct SharedServer {
  TempDir dir;
  std::unique_ptr<vellory::test::BundleServer> server;

  static SharedServer& get() {
    static SharedServer shared;
    return shared;
  }
  std::string root() const { return dir.file("served"); }

 private:
  SharedServer() {
    std::filesystem::create_directories(root());
    for (const char* name : {"good.bundle", "empty.bundle", "name_climbs_out.bundle", "not_a_picture.bundle",
                             "truncated.bundle", "not_a_zip.bundle"}) {
      std::filesystem::copy_file(fixture(name), root() + "/" + name);
    }
    server = std::make_unique<vellory::test::BundleServer>(root(), dir.file("server"));
  }
};

class WebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setQuiet(true);
    ASSERT_TRUE(Paths::configure(dir.file("data")));
    ASSERT_TRUE(server().ok()) << server().error();
  }
  void TearDown() override {
    vellory::test::resetEngine();
    log::setQuiet(false);
  }

  static vellory::test::BundleServer& server() { return *SharedServer::get().server; }
  static std::string root() { return SharedServer::get().root(); }
  static std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
  // The shared server's address for path, marked with this test's name.
  static std::string at(const std::string& path) { return server().url(path) + "?" + testName(); }
  static int hits(const std::string& path) { return server().hits(path + "?" + testName()); }

  TempDir dir;
};

}  // namespace engine::test
