/*
 * Lets scene tests step the engine by hand and compare the callbacks it makes. A test adds
 * Recorder components to objects in the stage scene, calls frame(), and checks lifecycleLog().
 * SetUp and TearDown both reset the engine, so tests do not see each other's scenes.
 */
#pragma once
// A clean world per test, and a recorder component that logs its lifecycle calls.

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "tests/support/engine_reset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::test {

// A static local of an inline function is one object across all the test sources that include this
// header.
inline std::vector<std::string>& lifecycleLog() {
  static std::vector<std::string> log;
  return log;
}

class Recorder : public ComponentT<Recorder> {
 public:
  static constexpr const char* kTypeName = "Recorder";
  explicit Recorder(std::string name = "r") : label(std::move(name)) {}
  std::string label;
  Weak<GameObject> link;  // a reference that instantiate must remap
  int updates = 0;

  void remapReferences(const ObjectRemap& remap) override { remap.remap(link); }
  void onMessage(std::string_view method, std::string_view argument) override {
    lifecycleLog().push_back(label + ".msg:" + std::string(method) + "(" + std::string(argument) + ")");
  }

 protected:
  void awake() override { lifecycleLog().push_back(label + ".awake"); }
  void onEnable() override { lifecycleLog().push_back(label + ".onEnable"); }
  void start() override { lifecycleLog().push_back(label + ".start"); }
  // Update leaves no log entry, so expected logs do not depend on how many frames ran.
  void update() override { ++updates; }
  void onDisable() override { lifecycleLog().push_back(label + ".onDisable"); }
  void onDestroy() override { lifecycleLog().push_back(label + ".onDestroy"); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vellory::test::resetEngine();
    // Cleared after the reset, so entries written during it are dropped too.
    lifecycleLog().clear();
    SceneManager::registerScene(0, "stage", [](Scene&) {});
    stage = SceneManager::loadScene(0);
  }
  void TearDown() override { vellory::test::resetEngine(); }

  // One frame of the loop without drawing.
  void frame() {
    // Scene operations come before the updates, and the flush comes last, so objects destroyed
    // during an update last until the frame ends.
    Time::advance(1.0f / 24.0f);
    World::processSceneOperations();
    World::runUpdates();
    World::runLateUpdates();
    World::flushDestroyed();
  }

  Scene* stage = nullptr;
};

}  // namespace engine::test
