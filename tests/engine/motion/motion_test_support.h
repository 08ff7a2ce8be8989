#pragma once
// A clean world, clock, routine table and tween table per test, and one frame of the loop in
// the order the frame loop runs its phases.

#include "engine/base/log.h"
#include "engine/motion/routine.h"
#include "engine/motion/tween.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "tests/support/engine_reset.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine::test {

inline constexpr float kStep = 1.0f / 24.0f;

class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setQuiet(true);
    vellory::test::resetEngine();
    SceneManager::registerScene(0, "stage", [](Scene&) {});
    stage = SceneManager::loadScene(0);
  }
  void TearDown() override {
    vellory::test::resetEngine();
    log::setQuiet(false);
  }

  // One frame: updates, routines, tweens, late updates, drawing (marked by onDrawn),
  // end-of-frame routines, deferred destruction.
  void frame() {
    Time::advance(kStep);
    World::processSceneOperations();
    World::runUpdates();
    Routines::resumeFrame();
    Tweens::update(Time::deltaTime(), Time::unscaledDeltaTime());
    World::runLateUpdates();
    if (onDrawn) onDrawn();
    Routines::resumeEndOfFrame();
    World::flushDestroyed();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }

  Scene* stage = nullptr;
  std::function<void()> onDrawn;
};

// Sets a flag when destroyed: a local of a routine shows when its frame is destroyed.
struct DestroyFlag {
  bool* flag;
  explicit DestroyFlag(bool& f) : flag(&f) {}
  DestroyFlag(const DestroyFlag&) = delete;
  DestroyFlag& operator=(const DestroyFlag&) = delete;
  ~DestroyFlag() { *flag = true; }
};

}  // namespace engine::test
