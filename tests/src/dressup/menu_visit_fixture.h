#pragma once
// The portrait stage with the dress-up menu opened over it, on the real engine without a
// window: frames step by hand, 1/24 s each, with input and pointer events. The advertising
// host records the placements it is asked for.

#include "engine/app/frame_update.h"
#include "engine/app/host_bridge.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "engine/io/web_request.h"
#include "engine/motion/routines.h"
#include "engine/motion/tween.h"
#include "engine/platform/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_rebuilder.h"
#include "scenes/stage_scene.h"
#include "src/dressup/dress_manager.h"
#include "src/portrait/face_manager.h"
#include "tests/support/engine_reset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

// Counts the host methods called (the advertising placements among them).
class RecordingHost : public engine::HostBridge::Host {
 public:
  bool call(std::string_view method, std::string_view) override {
    ++calls[std::string(method)];
    return true;
  }
  std::map<std::string, int> calls;
};

class MenuVisitFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("vellory_menu_test_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    vellory::test::resetEngine();
    ASSERT_TRUE(engine::Paths::configure(dir.string(), VELLORY_RESOURCE_DIR));
    engine::Screen::setSize(1080, 1920);
    host = std::make_shared<RecordingHost>();
    engine::HostBridge::install(host);
    engine::Prefs::setInt("intro", firstStart() ? 0 : 1);
    setTheme(35, 35, 35);
    scenes::registerStageScene();
    engine::SceneManager::loadScene(0);
    frame();
    fm = FaceManager::Instance();
    ASSERT_NE(fm, nullptr);
  }
  // A fixture that answers true starts the stage as the app's very first start (the
  // first-run tutorial runs); the others start as any later start.
  virtual bool firstStart() const { return false; }

  void TearDown() override {
    engine::HostBridge::install(nullptr);
    vellory::test::resetEngine();
    std::filesystem::remove_all(dir);
  }

  static void setTheme(int r, int g, int b) {
    engine::Prefs::setInt("themeR", r);
    engine::Prefs::setInt("themeG", g);
    engine::Prefs::setInt("themeB", b);
  }

  void frame() {
    engine::runFrameUpdate(1.0f / 24);
    engine::World::flushDestroyed();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void seconds(float s) { frames(static_cast<int>(s * 24.0f + 0.999f)); }

  // Opens the menu as the double tap does and lets it fade in.
  void open(bool fadeIn = true) {
    fm->DressUp();
    frame();
    ASSERT_NE(menuScene(), nullptr);
    dm = menuScene()->root(0)->getComponent<DressManager>();
    ASSERT_NE(dm, nullptr);
    frame();  // start
    if (fadeIn) seconds(0.3f);
  }

  // A tap (down in one frame, up in the next) at a screen point.
  void tap(engine::Vec2 at) {
    engine::Input::pointerDown(0, at);
    frame();
    engine::Input::pointerUp(0, at);
    frame();
  }
  // A press of the object at a path under the menu's root, as the script's press does.
  void press(const std::string& path) {
    engine::GameObject* o = menuObject(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    ASSERT_TRUE(engine::EventSystem::sendClick(*o)) << path;
    frame();
  }

  static engine::Scene* menuScene() { return engine::SceneManager::getSceneByBuildIndex(1); }
  static engine::Scene* masterScene() { return engine::SceneManager::getSceneByName("master"); }
  static engine::GameObject* menuObject(const std::string& path) {
    engine::Scene* s = menuScene();
    return s ? s->root(0)->find(path) : nullptr;
  }
  static engine::Button* button(const std::string& path) {
    engine::GameObject* o = menuObject(path);
    return o ? o->getComponent<engine::Button>() : nullptr;
  }
  static engine::Label* label(const std::string& path) {
    engine::GameObject* o = menuObject(path);
    return o ? o->getComponent<engine::Label>() : nullptr;
  }
  engine::CanvasGroup* panelGroup() const { return dm->panelGroup(); }
  int placements(const std::string& name) const {
    auto it = host->calls.find(name);
    return it == host->calls.end() ? 0 : it->second;
  }

  std::filesystem::path dir;
  std::shared_ptr<RecordingHost> host;
  FaceManager* fm = nullptr;
  DressManager* dm = nullptr;
};
