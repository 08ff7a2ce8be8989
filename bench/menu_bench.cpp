// The dress-up menu, headless at 1080 x 1920 with every frame drawn and finished on the GPU:
// opening it (scene 1 built, faded in, up to the first frame that takes taps), switching its
// tabs, one frame with the menu open against the stage alone, and building its category
// pages (from the press to the drawn frame that shows the page with its offers).

#include "engine/app/frame_update.h"
#include "engine/app/host_bridge.h"
#include "engine/base/engine_context.h"
#include "engine/gfx/renderer.h"
#include "engine/io/config.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "engine/io/web_request.h"
#include "engine/motion/routines.h"
#include "engine/motion/tween.h"
#include "engine/platform/input.h"
#include "engine/platform/window.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_rebuilder.h"
#include "bench/gif_frames.h"
#include "scenes/stage_scene.h"
#include "src/assets/loading.h"
#include "src/capture/gif_encoder.h"
#include "src/dressup/dress_manager.h"
#include "src/portrait/face_manager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace engine;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// No advertising host: placements are asked for and nothing is shown.
class SilentHost : public HostBridge::Host {
 public:
  bool call(std::string_view, std::string_view) override { return true; }
};

// The stage in a headless window, stepping frames as the app does and drawing each one.
class Stage {
 public:
  bool start(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    auto w = Window::create(options);
    if (!w) {
      state.SkipWithError(w.error().c_str());
      return false;
    }
    window_ = std::move(*w);
    if (Status s = renderer_.init(); !s) {
      state.SkipWithError(s.error().c_str());
      return false;
    }
    EngineContext::current().reset();
    dir_ = std::filesystem::temp_directory_path() / ("vellory_menu_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    (void)Paths::configure(dir_.string(), VELLORY_RESOURCE_DIR);
    // The installation's configuration: the bundles the pages' offers come from.
    if (Status s = Config::loadFile(std::string(VELLORY_RESOURCE_DIR) + "/vellory.toml"); !s) {
      state.SkipWithError(s.error().c_str());
      return false;
    }
    Screen::setSize(kWidth, kHeight);
    HostBridge::install(std::make_shared<SilentHost>());
    Prefs::setInt("intro", 1);
    Prefs::setInt("motion", 1);
    for (const char* key : {"themeR", "themeG", "themeB"}) Prefs::setInt(key, 35);
    // Every tip seen already, so that pages open without one.
    for (const char* flag : DressManager::kTutorialFlags) Prefs::setInt(flag, 1);
    scenes::registerStageScene();
    SceneManager::loadScene(0);
    frame();
    return FaceManager::Instance() != nullptr;
  }
  ~Stage() {
    HostBridge::install(nullptr);
    World::reset();
    Config::clear();
    std::filesystem::remove_all(dir_);
  }

  void frame() {
    runFrameUpdate(1.0f / 24);
    list_.clear();
    CanvasPainter::paint(list_, kWidth, kHeight);
    FrameDescription f;
    f.width = kWidth;
    f.height = kHeight;
    f.drawList = &list_;
    if (Camera* camera = Camera::main()) f.clearColor = camera->backgroundColor();
    renderer_.render(f);
    renderer_.finish();
    World::flushDestroyed();
  }

  static DressManager* menu() {
    Scene* s = SceneManager::getSceneByBuildIndex(1);
    return s && s->rootCount() ? s->root(0)->getComponent<DressManager>() : nullptr;
  }
  // Opens the menu and steps until its panel takes taps; returns the frames it took.
  int open() {
    FaceManager::Instance()->DressUp();
    int frames = 0;
    for (; frames < 48; ++frames) {
      frame();
      DressManager* dm = menu();
      if (dm && dm->panelGroup() && dm->panelGroup()->interactable) break;
    }
    return frames + 1;
  }
  void close() {
    if (DressManager* dm = menu()) dm->TurnOffEnd(dm->panelGroup());
    for (int i = 0; i < 16 && SceneManager::getSceneByBuildIndex(1); ++i) frame();
    for (int i = 0; i < 4; ++i) frame();
  }
  const Renderer& renderer() const { return renderer_; }

 private:
  std::unique_ptr<Window> window_;
  Renderer renderer_;
  DrawList list_;
  std::filesystem::path dir_;
};

void BM_MenuOpen(benchmark::State& state) {
  Stage stage;
  if (!stage.start(state)) return;
  int frames = 0;
  for (auto _ : state) {
    frames = stage.open();
    state.PauseTiming();
    stage.close();
    state.ResumeTiming();
  }
  state.counters["framesToInteractive"] = frames;
}
BENCHMARK(BM_MenuOpen)->Unit(benchmark::kMillisecond);

// A press of a tab button and the frame that shows its content, alternating two tabs.
void BM_MenuTabSwitch(benchmark::State& state) {
  Stage stage;
  if (!stage.start(state)) return;
  stage.open();
  const std::vector<Button*> tabs = Stage::menu()->tabButtons();
  std::size_t next = 4;
  for (auto _ : state) {
    tabs[next]->onClick.invoke();
    stage.frame();
    next = next == 4 ? 0 : 4;
  }
}
BENCHMARK(BM_MenuTabSwitch)->Unit(benchmark::kMillisecond);

// One drawn frame of the still stage, and of the stage with the menu open on a page.
void BM_FrameStageAlone(benchmark::State& state) {
  Stage stage;
  if (!stage.start(state)) return;
  for (int i = 0; i < 4; ++i) stage.frame();
  for (auto _ : state) stage.frame();
  state.counters["drawCalls"] = stage.renderer().lastFrameStats().drawCalls;
}
BENCHMARK(BM_FrameStageAlone)->Unit(benchmark::kMillisecond);

void BM_FrameMenuOpen(benchmark::State& state) {
  Stage stage;
  if (!stage.start(state)) return;
  stage.open();
  Stage::menu()->eye_(true);
  for (int i = 0; i < 8; ++i) stage.frame();
  for (auto _ : state) stage.frame();
  state.counters["drawCalls"] = stage.renderer().lastFrameStats().drawCalls;
}
BENCHMARK(BM_FrameMenuOpen)->Unit(benchmark::kMillisecond);

// Presses a category button and steps drawn frames until the page stands: its offers
// answered (or timed out) and the loading ring stopped. Returns the frames it took.
int buildPage(Stage& stage, int page) {
  DressManager* dm = Stage::menu();
  dm->categoryRow()->child(static_cast<std::size_t>(page))->getComponent<Button>()->onClick.invoke();
  int frames = 1;
  for (stage.frame(); frames < 48 && dm->load && dm->load->isLoading; ++frames) stage.frame();
  return frames;
}

constexpr int kNosePage = 4, kBrowsPage = 2, kClothesPage = 8;

// The clothes page (32 positions, 9 offers) in a menu just opened: the 31 copies of the item
// button are made on the way.
void BM_ClothesPageFirstBuild(benchmark::State& state) {
  Stage stage;
  if (!stage.start(state)) return;
  int frames = 0;
  std::size_t positions = 0;
  for (auto _ : state) {
    state.PauseTiming();
    stage.open();
    state.ResumeTiming();
    frames = buildPage(stage, kClothesPage);
    state.PauseTiming();
    positions = Stage::menu()->items.size();
    stage.close();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["positions"] = static_cast<double>(positions);
}
BENCHMARK(BM_ClothesPageFirstBuild)->Unit(benchmark::kMillisecond);

// The clothes page again, its buttons made already: from the nose page to the clothes page.
void BM_ClothesPageRebuild(benchmark::State& state) {
  Stage stage;
  if (!stage.start(state)) return;
  stage.open();
  buildPage(stage, kClothesPage);
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    buildPage(stage, kNosePage);
    state.ResumeTiming();
    frames = buildPage(stage, kClothesPage);
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_ClothesPageRebuild)->Unit(benchmark::kMillisecond);

// Switching back and forth between two pages that were built before (brows and clothes).
void BM_PageSwitchBuilt(benchmark::State& state) {
  Stage stage;
  if (!stage.start(state)) return;
  stage.open();
  buildPage(stage, kBrowsPage);
  buildPage(stage, kClothesPage);
  int next = kBrowsPage, frames = 0;
  for (auto _ : state) {
    frames = buildPage(stage, next);
    next = next == kBrowsPage ? kClothesPage : kBrowsPage;
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_PageSwitchBuilt)->Unit(benchmark::kMillisecond);

// Frames of the open menu while the recording's GIF encodes on a worker of lowered priority
// (as the camera runs it), against as many frames of the idle menu: the 99th percentile of
// each. The encoder uses one thread.
void BM_FrameMenuWhileGifEncodes(benchmark::State& state) {
  const bench::Recording& rec = bench::portraitRecording();  // before the window: it runs the app
  if (!rec.error.empty()) {
    state.SkipWithError(rec.error.c_str());
    return;
  }
  Stage stage;
  if (!stage.start(state)) return;
  stage.open();
  Stage::menu()->eye_(true);
  for (int i = 0; i < 8; ++i) stage.frame();
  auto timedFrame = [&stage] {
    const auto start = std::chrono::steady_clock::now();
    stage.frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  auto p99 = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 99 / 100)];
  };
  double idle = 0, busy = 0;
  std::size_t encodeFrames = 0;
  for (auto _ : state) {
    std::atomic<bool> done{false};
    const std::string out = rec.folder + "/ui.gif";
    std::thread worker([&] {
      ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
      (void)GifEncoder().encode(rec.frames, out);
      done = true;
    });
    std::vector<double> during;
    while (!done || during.size() < 24) during.push_back(timedFrame());
    worker.join();
    std::vector<double> still;
    while (still.size() < std::max<std::size_t>(during.size(), 120)) still.push_back(timedFrame());
    idle = p99(still);
    busy = p99(during);
    encodeFrames = during.size();
  }
  state.counters["p99IdleMs"] = idle;
  state.counters["p99EncodingMs"] = busy;
  state.counters["ratio"] = busy / idle;
  state.counters["framesDuringEncode"] = static_cast<double>(encodeFrames);
}
BENCHMARK(BM_FrameMenuWhileGifEncodes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
