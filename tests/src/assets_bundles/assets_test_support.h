#pragma once
// A clean world per test with the portrait stage loaded (scene 0), a data folder of its own,
// the wallet settings, stored settings in memory, the shared loopback server (started on
// first use), captured warnings, and frames run in the frame loop's order with web requests
// polled.

#include "engine/base/log.h"
#include "engine/io/bundle_cache.h"
#include "engine/io/config.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "engine/io/web_request.h"
#include "engine/motion/routine.h"
#include "engine/motion/tween.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "src/assets/vlr_assets.h"
#include "src/assets/wallet.h"
#include "tests/engine/io_web/web_test_support.h"
#include "tests/support/captured_log.h"
#include "tests/support/engine_reset.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace vellory::test {

// Wallet pass phrases and vector for the tests (any valid values do).
inline void setWalletSettings() {
  for (const auto& [key, value] : {std::pair{VLRUtils::kStarPasswordKey, "Test*Star1"},
                                   std::pair{VLRUtils::kDatePasswordKey, "Test#Date2"},
                                   std::pair{VLRUtils::kRewardsPasswordKey, "Test%Rwd03"},
                                   std::pair{VLRUtils::kInitVectorKey, "TestVector012345"}}) {
    ASSERT_TRUE(engine::Config::setOverride(std::string(key) + "=\"" + value + "\""));
  }
}

using vellory::test::CapturedLog;

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setQuiet(true);
    vellory::test::resetEngine();
    ASSERT_TRUE(engine::Paths::configure(dir.file("data"), dir.file("resources")));
    setWalletSettings();
    engine::SceneManager::registerScene(0, "stage", [](engine::Scene&) {});
    stage = engine::SceneManager::loadScene(0);
    VLRAssets::setRoutineOwner(nullptr);
  }
  void TearDown() override {
    VLRAssets::unloadAll();
    vellory::test::resetEngine();
    engine::log::setQuiet(false);
  }

  // One frame in the frame loop's order.
  void frame() {
    engine::Time::advance(1.0f / 24.0f);
    engine::World::processSceneOperations();
    engine::WebRequest::poll();
    engine::World::runUpdates();
    engine::Routines::resumeFrame();
    engine::Tweens::update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
    engine::World::runLateUpdates();
    engine::Routines::resumeEndOfFrame();
    engine::World::flushDestroyed();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  // Frames until done() holds, waiting for transfers in between; then a few more, so a
  // second callback would show. The limit only keeps a broken build from hanging.
  bool framesUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      engine::WebRequest::wait(5);
      frame();
    }
    for (int i = 0; i < 3; ++i) frame();
    return true;
  }

  struct Connection {
    int calls = 0;
    int callsWithinTheCall = 0;  // answered before the first frame
    bool connected = false;
  };
  // Runs VLRAssets::checkInternetConnection on the routine owner until it answers.
  Connection checkConnection(bool checkCache) {
    auto answer = std::make_shared<Connection>();
    engine::startRoutine(VLRAssets::routineOwner(), VLRAssets::checkInternetConnection(
                                                        [answer](bool on) {
                                                          ++answer->calls;
                                                          answer->connected = on;
                                                        },
                                                        checkCache));
    answer->callsWithinTheCall = answer->calls;
    EXPECT_TRUE(framesUntil([answer] { return answer->calls > 0; }));
    return *answer;
  }

  // Started when a test first needs it.
  static BundleServer& server() {
    BundleServer& s = *engine::test::SharedServer::get().server;
    EXPECT_TRUE(s.ok()) << s.error();
    return s;
  }
  static std::string served() { return engine::test::SharedServer::get().root(); }
  static std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
  // The shared server's address for path, marked with this test's name.
  static std::string at(const std::string& path) { return server().url(path) + "?" + testName(); }
  static int hits(const std::string& path) { return server().hits(path + "?" + testName()); }

  engine::test::TempDir dir;
  engine::Scene* stage = nullptr;
};

}  // namespace vellory::test
