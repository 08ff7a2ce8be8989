// Time per frame, headless: a canvas of 300 pictures, half sliced and half simple, each its
// own colour, painted into a draw list and rendered (waiting for the GPU to finish).

#include "engine/base/engine_context.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/platform/window.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/image.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace engine;

namespace {

// A white 32 x 32 picture whose 6-pixel rim (columns and rows 0 to 5 and 26 to 31) has alpha 160.
// The rim is as wide as the sprite's border, so slicing cuts along its inner edge.
SpritePtr framedSprite() {
  ImageData img{32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 255)};
  for (int i = 0; i < 32 * 32; ++i)
    if (i % 32 < 6 || i / 32 < 6 || i % 32 >= 26 || i / 32 >= 26) img.rgba[i * 4 + 3] = 160;
  return Sprite::fromTexture(Texture::create(std::move(img), "frame"), "frame", {0.5f, 0.5f}, 100, {6, 6, 6, 6});
}

// Resets the context, then registers and loads a scene of count pictures. Everything about a
// picture derives from its index, so each run gets the same scene.
void buildScene(int count) {
  EngineContext::current().reset();
  SceneManager::registerScene(0, "bench", [count](Scene& scene) {
    GameObject* canvas = GameObject::create("Canvas", scene);
    canvas->addComponent<Canvas>();
    const SpritePtr sprite = framedSprite();
    for (int i = 0; i < count; ++i) {
      GameObject* o = GameObject::create("item" + std::to_string(i), canvas);
      o->transform().setSizeDelta({120.0f + (i % 7) * 10, 80.0f + (i % 5) * 12});
      // Scatters the pictures over x -500 to 499 and y -900 to 899. Picture 10, for example, sits
      // at 370 - 500 = -130 and 530 - 900 = -370.
      o->transform().setAnchoredPosition({static_cast<float>((i * 37) % 1000 - 500), static_cast<float>((i * 53) % 1800 - 900)});
      o->transform().setLocalEulerAngles({0, (i % 3) * 20.0f, (i % 11) * 8.0f});
      auto* image = o->addComponent<Image>();
      image->setSprite(sprite);
      image->setType(i % 2 ? Image::Type::Sliced : Image::Type::Simple);
      // The cycles of 10, 7 and 3 share no factor, so a colour comes back only after 210 pictures.
      image->setColor(Color((i % 10) / 10.0f, (i % 7) / 7.0f, (i % 3) / 3.0f, 0.9f));
    }
  });
  SceneManager::loadScene(0);
}

void BM_Frame300Images(benchmark::State& state) {
  // The last argument, 0, keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions options;
  options.headless = true;
  options.width = 1080;
  options.height = 1920;
  auto window = Window::create(options);
  if (!window) {
    state.SkipWithError(window.error().c_str());
    return;
  }
  Renderer renderer;
  if (Status s = renderer.init(); !s) {
    state.SkipWithError(s.error().c_str());
    return;
  }
  Screen::setSize(1080, 1920);
  buildScene(300);
  DrawList list;
  FrameDescription frame;
  frame.width = 1080;
  frame.height = 1920;
  // The frame keeps a pointer to the list, so the list is cleared and refilled in place each
  // round.
  frame.drawList = &list;
  for (auto _ : state) {
    list.clear();
    CanvasPainter::paint(list, 1080, 1920);
    renderer.render(frame);
    renderer.finish();
  }
  state.counters["drawCalls"] = renderer.lastFrameStats().drawCalls;
  state.counters["vertices"] = renderer.lastFrameStats().vertices;
  // Drops the scene while the renderer and window still exist; these locals are destroyed on
  // return.
  World::reset();
}
BENCHMARK(BM_Frame300Images)->Unit(benchmark::kMillisecond);

// The CPU side alone: walking the scene and building the draw list.
void BM_Paint300Images(benchmark::State& state) {
  Screen::setSize(1080, 1920);
  buildScene(300);
  DrawList list;
  for (auto _ : state) {
    list.clear();
    CanvasPainter::paint(list, 1080, 1920);
    // Keeps the compiler from dropping work whose result is not read.
    benchmark::DoNotOptimize(list.vertices().data());
  }
  World::reset();
}
BENCHMARK(BM_Paint300Images)->Unit(benchmark::kMicrosecond);

}  // namespace
