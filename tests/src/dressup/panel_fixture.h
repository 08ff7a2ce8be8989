/*
 * Starts a freshly reset engine on a temporary directory, loads the stage, adds the panel scene
 * over it and keeps pointers into both for the tests. Tests then advance time through frame() or
 * frames(), as nothing runs between calls. Teardown resets the engine again and deletes the
 * directory.
 */
#pragma once
// The portrait stage with the colour panel (scene "master") loaded over it, on the real
// engine without a window: frames step by hand, 1/24 s each.

#include "engine/app/frame_update.h"
#include "engine/io/config.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "engine/io/web_request.h"
#include "engine/motion/routines.h"
#include "engine/motion/tween.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/slider.h"
#include "scenes/master_scene.h"
#include "scenes/stage_scene.h"
#include "src/dressup/color_picker.h"
#include "src/dressup/iris.h"
#include "src/portrait/face_manager.h"
#include "tests/support/engine_reset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

class PanelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep the data of tests running at the same time apart.
    dir = std::filesystem::temp_directory_path() /
          ("vellory_panel_test_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    vellory::test::resetEngine();
    ASSERT_TRUE(engine::Paths::configure(dir.string(), VELLORY_RESOURCE_DIR));
    engine::Prefs::setInt("intro", 1);
    scenes::registerStageScene();
    engine::SceneManager::loadScene(0);
    frame();
    fm = FaceManager::Instance();
    ASSERT_NE(fm, nullptr);
    // Without the panel scene, panel and cpa stay null, so removeGroup() and bar() must not be
    // called until panel is set.
    if (!loadPanelScene) return;
    engine::SceneManager::loadAdditive("master");
    frames(2);
    engine::Scene* master = engine::SceneManager::getSceneByName("master");
    ASSERT_TRUE(master && master->isLoaded());
    panel = master->root(0)->child(0);
    cpa = panel->child(2)->getComponent<ColorPicker>();
    ASSERT_NE(cpa, nullptr);
  }
  void TearDown() override {
    vellory::test::resetEngine();
    std::filesystem::remove_all(dir);
  }
  void frame() {
    engine::runFrameUpdate(1.0f / 24);
    // Objects destroyed during the update are removed here, so a test sees them gone once frame()
    // returns.
    engine::World::flushDestroyed();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  engine::GameObject* removeGroup() const { return panel->child(4); }
  // Found by child position: a change in the order of the scene's children breaks this lookup.
  Iris* bar() const { return removeGroup()->child(2)->getComponent<Iris>(); }

  // The menu fixture lets the menu load the colour panel instead.
  bool loadPanelScene = true;
  std::filesystem::path dir;
  FaceManager* fm = nullptr;
  engine::GameObject* panel = nullptr;
  ColorPicker* cpa = nullptr;
};
