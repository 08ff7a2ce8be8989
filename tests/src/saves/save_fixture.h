/*
 * Gives every test a new engine over an empty data folder, with the stage scene loaded first and
 * the menu scene added to it. Tests change the portrait through fm, start saves through sm and
 * move time on with frame() or frames(); text() then reads back what a save wrote. Both pointers
 * are borrowed from the scenes and hold only until TearDown resets the engine.
 */
#pragma once
// The portrait stage with the dress-up menu open (its SaveManager on the menu's root),
// stepped by hand without a window.

#include "engine/app/frame_update.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/io/web_request.h"
#include "engine/motion/routines.h"
#include "engine/motion/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "scenes/stage_scene.h"
#include "src/portrait/face_manager.h"
#include "src/saves/save_manager.h"
#include "tests/support/engine_reset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

class SaveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("vellory_saves_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    vellory::test::resetEngine();
    ASSERT_TRUE(engine::Paths::configure(dir.string(), VELLORY_RESOURCE_DIR));
    engine::Prefs::setInt("intro", 1);
    scenes::registerStageScene();
    engine::SceneManager::loadScene(0);
    frame();
    fm = FaceManager::Instance();
    ASSERT_NE(fm, nullptr);
    engine::SceneManager::loadAdditive(1);
    // SaveManager::Instance() is asked for only after the added scene has run two frames. A failed
    // assertion here ends SetUp, and the test body is then skipped.
    frames(2);
    sm = SaveManager::Instance();
    ASSERT_NE(sm, nullptr);
  }
  void TearDown() override {
    vellory::test::resetEngine();
    std::filesystem::remove_all(dir);
  }
  void frame() {
    engine::runFrameUpdate(1.0f / 24);
    // Objects passed to engine::destroy go here, so a test that destroys one needs a frame before
    // it looks again.
    engine::World::flushDestroyed();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Runs a save to its end.
  void save(const std::string& name, int n = 0, int overwrite = -1) {
    // With the defaults the manager picks the slot: n = 0 does not mean slot 0. The loop gives up
    // after 20 frames, so a stuck save fails instead of hanging.
    sm->Save(name, n, overwrite);
    for (int i = 0; i < 20 && sm->saving(); ++i) frame();
    ASSERT_FALSE(sm->saving());
  }
  static engine::SpritePtr pic(const std::string& folder, const std::string& name) {
    engine::SpritePtr s = engine::Resources::load(folder, name);
    EXPECT_TRUE(s) << folder << "/" << name;
    return s;
  }
  static std::string text(const std::string& key) { return engine::Prefs::getString(key); }
  // The messages of the notification cards on show.
  static std::vector<std::string> cards() {
    std::vector<std::string> out;
    if (engine::GameObject* top = engine::GameObject::findWithTag("Top2"))
      for (engine::Label* l : top->getComponentsInChildren<engine::Label>(true))
        if (l->gameObject()->name() == "message") out.push_back(l->text());
    return out;
  }

  std::filesystem::path dir;
  FaceManager* fm = nullptr;
  SaveManager* sm = nullptr;
};
