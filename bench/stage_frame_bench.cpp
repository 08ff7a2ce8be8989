// Frames of the real portrait stage at 1080 x 1920, in this process and headless, against
// one full-screen blended textured quad of the same size (the unit the ratios are taken in).
// Each timed frame is waited for on the GPU. Counters: drawCalls, overdraw (screens of
// pixels shaded per frame, from the renderer's statistics: the triangles drawn, after the
// parts hidden by later opaque pictures or outside the redrawn area were left out), redrawn
// (screens drawn afresh per frame: 1 for a whole frame, the changed share for a partial one),
// opaque (screens of those shaded pixels drawn with blending off, inside opaque pictures),
// copied (screens copied per frame from the picture of the still lowest layers instead of
// drawn; not part of overdraw).
//
// - BM_FullScreenQuad: one 1080 x 1920 picture with alpha, blended over the cleared screen.
// - BM_StageFullFrameAfterTap: a tap, then every frame redrawn whole while the face turns.
// - BM_StageIdleWanderFrame: long after the tap, the face wandering and blinking on its
//   own; frames are drawn as the app draws them (only what changed).

#include "app/vellory_identity.h"
#include "engine/app/app.h"
#include "engine/app/script.h"
#include "engine/gfx/renderer.h"
#include "engine/platform/window.h"
#include "engine/scene/screen.h"
#include "scenes/script_commands.h"
#include "scenes/stage_scene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

void BM_FullScreenQuad(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions options;
  options.headless = true;
  options.width = kWidth;
  options.height = kHeight;
  auto window = Window::create(options);
  if (!window) return state.SkipWithError(window.error().c_str());
  Renderer renderer;
  if (Status s = renderer.init(); !s) return state.SkipWithError(s.error().c_str());
  ImageData image{kWidth, kHeight, std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight * 4)};
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = static_cast<std::uint8_t>(i / 4 % 251);
    image.rgba[i + 1] = static_cast<std::uint8_t>(i / 4 / kWidth % 253);
    image.rgba[i + 2] = 128;
    image.rgba[i + 3] = 200;
  }
  const TexturePtr texture = Texture::create(std::move(image), "full screen");
  const auto w = static_cast<float>(kWidth), h = static_cast<float>(kHeight);
  const Vertex quad[4] = {{{0, 0}, {0, 0}, {255, 255, 255, 255}},
                          {{0, h}, {0, 1}, {255, 255, 255, 255}},
                          {{w, h}, {1, 1}, {255, 255, 255, 255}},
                          {{w, 0}, {1, 0}, {255, 255, 255, 255}}};
  DrawList list;
  list.addQuads(quad, 4, texture.get(), nullptr);
  FrameDescription frame;
  frame.width = kWidth;
  frame.height = kHeight;
  frame.drawList = &list;
  renderer.render(frame);  // uploads the picture before timing starts
  renderer.finish();
  for (auto _ : state) {
    renderer.render(frame);
    renderer.finish();
  }
  state.counters["drawCalls"] = renderer.lastFrameStats().drawCalls;
  state.counters["overdraw"] = renderer.lastFrameStats().shadedPixels / (w * h);
}
BENCHMARK(BM_FullScreenQuad)->Unit(benchmark::kMillisecond)->UseRealTime();

enum class Redraws { Whole, AsTheAppDoes };

// Runs the stage with `setup` as a script, then times frames from a script command.
void runStage(benchmark::State& state, const std::string& setup, Redraws redraws) {
  const auto dir = std::filesystem::temp_directory_path() / "vellory_bench_stage";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "run.vs") << setup << "benchframes\n";
  Renderer::Stats last;
  double shaded = 0, opaque = 0, redrawn = 0, copied = 0;
  long frames = 0;
  scenes::registerScriptCommands();
  Script::addCommand({.name = "benchframes", .usage = "", .doc = "time frames (benchmarks only)", .frames = "any", .arity = 0},
                     [&](const std::vector<std::string>&) -> std::string {
                       for (auto _ : state) {
                         if (redraws == Redraws::Whole) {
                           App::requestRedraw();
                           App::renderer()->discardRetained();
                         }
                         App::step();
                         App::renderer()->finish();
                         last = App::renderer()->lastFrameStats();
                         shaded += last.shadedPixels;
                         opaque += last.opaquePixels;
                         copied += last.copiedPixels;
                         redrawn += static_cast<double>(last.redrawn.pixels());
                         ++frames;
                       }
                       return {};
                     });
  AppOptions o;
  o.headless = true;
  o.seed = 3;
  o.scriptPath = (dir / "run.vs").string();
  o.dataDir = (dir / "data").string();
  o.resourceDir = VELLORY_RESOURCE_DIR;
  AppConfig config;
  config.identity = velloryIdentity();
  config.registerScenes = [] { scenes::registerStageScene(); };
  if (App::run(config, o) != 0) state.SkipWithError("the stage run failed");
  state.counters["drawCalls"] = last.drawCalls;
  const double screen = static_cast<double>(kWidth) * kHeight;
  state.counters["overdraw"] = frames ? shaded / frames / screen : 0;
  state.counters["redrawn"] = frames ? redrawn / frames / screen : 0;
  state.counters["opaque"] = frames ? opaque / frames / screen : 0;
  state.counters["copied"] = frames ? copied / frames / screen : 0;
}

void BM_StageFullFrameAfterTap(benchmark::State& state) {
  runStage(state, "tap 540 1100\nframes 2\n", Redraws::Whole);
}
BENCHMARK(BM_StageFullFrameAfterTap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StageIdleWanderFrame(benchmark::State& state) {
  runStage(state, "tap 540 1100\nwait 8\n", Redraws::AsTheAppDoes);
}
BENCHMARK(BM_StageIdleWanderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
