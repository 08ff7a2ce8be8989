#pragma once
// Drawing scenes on a real GL context for picture tests (headless: SDL's offscreen driver on
// Mesa's software rasteriser): the loaded canvases and the main camera's effects rendered
// into a target and read back, and comparison with reviewed pictures in tests/data/fx.
// VELLORY_UPDATE_GOLDEN=1 rewrites the reviewed pictures from the current output (look at
// them before committing).

#include "engine/gfx/gl_info.h"
#include "engine/gfx/renderer.h"
#include "engine/io/image_codec.h"
#include "engine/platform/window.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_painter.h"

#include "tests/support/golden.h"
#include "tests/support/engine_reset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace engine::test {

class GpuScene {
 public:
  // Opens the context and the renderer; check ok() before drawing.
  GpuScene() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.headless = true;
    options.width = 16;
    options.height = 16;
    options.contextSuffices = glContextSuffices;
    auto window = Window::create(options);
    if (!window) {
      error_ = window.error();
      return;
    }
    window_ = std::move(window).value();
    renderer_ = std::make_unique<Renderer>();
    if (Status s = renderer_->init(); !s) error_ = s.error();
  }
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  Renderer& renderer() { return *renderer_; }

  // The loaded scenes at width x height, with the main camera's background and effects, at
  // `time` seconds (what shaders see as _Time).
  ImageData draw(int width, int height, float time = 0) {
    Screen::setSize(width, height);
    DrawList list;
    CanvasPainter::paint(list, width, height);
    const RenderTargetPtr target = RenderTarget::create(width, height);
    FrameDescription frame;
    frame.target = target.get();
    frame.drawList = &list;
    frame.time = time;
    if (Camera* camera = Camera::main()) {
      frame.clearColor = camera->backgroundColor();
      frame.postPasses = camera->postPasses();
    }
    renderer_->render(frame);
    return renderer_->readPixels(target.get(), width, height);
  }

 private:
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::string error_;
};

// A test with a fresh stage scene that holds a main camera and a canvas (reference size
// 1080 x 1920), drawn on one GL context shared by the whole test program. Skipped when there
// is no context.
class GpuSceneTest : public ::testing::Test {
 protected:
  static GpuScene& gpu() {
    static GpuScene scene;
    return scene;
  }

  void SetUp() override {
    if (!gpu().ok()) GTEST_SKIP() << "no GL context: " << gpu().error();
    vellory::test::resetEngine();
    SceneManager::registerScene(0, "stage", [](Scene&) {});
    stage = SceneManager::loadScene(0);
    camera = GameObject::create("Main Camera", *stage);
    camera->setTag("MainCamera");
    camera->addComponent<Camera>()->setBackgroundColor(Color::black());
    canvas = GameObject::create("Canvas", *stage);
    canvas->addComponent<Canvas>();
  }
  void TearDown() override { vellory::test::resetEngine(); }

  Scene* stage = nullptr;
  GameObject* camera = nullptr;
  GameObject* canvas = nullptr;
};

// The colour at (x, y) counted from the bottom left.
inline std::array<int, 4> pixelAt(const ImageData& image, int x, int y) {
  const std::size_t row = static_cast<std::size_t>(image.height - 1 - y);
  const std::uint8_t* p = &image.rgba[(row * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Same size as tests/data/fx/<name>.png and fewer than one channel value in 500 off by more
// than 6.
inline testing::AssertionResult matchesReviewedPicture(const ImageData& shot, const std::string& name) {
  return vellory::test::matchesReviewedPicture(shot, std::string(VELLORY_TEST_DATA_DIR) + "/fx/" + name + ".png", 6, 500);
}

}  // namespace engine::test
