// The colour panel over the portrait, headless at phone size (540 x 960): one hue change end
// to end (the strip redrawn, the swatch and the hair recoloured, the frame painted and
// rendered), a drag of the hue slider over 48 frames, and the same 48 frames with the panel
// still, drawn anyway, as the baseline the drag is compared with. The eye shape's options
// likewise: a 48-frame drag of the eyes' apart slider (idle motion off, so each event poses
// both eye whites at once, and with them the eye shapes, irises and eyelids they carry).

#include "engine/app/frame_update.h"
#include "engine/base/engine_context.h"
#include "engine/gfx/renderer.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "engine/motion/routines.h"
#include "engine/motion/tween.h"
#include "engine/platform/window.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/slider.h"
#include "scenes/master_scene.h"
#include "scenes/stage_scene.h"
#include "engine/io/resources.h"
#include "engine/ui/button.h"
#include "src/dressup/color_picker.h"
#include "src/items/item_options.h"
#include "src/portrait/face_manager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;

class PanelStage {
 public:
  bool open(benchmark::State& state) {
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
    const auto dir = std::filesystem::temp_directory_path() / "vellory_panel_bench";
    EngineContext::current().reset();
    if (!Paths::configure(dir.string(), VELLORY_RESOURCE_DIR)) {
      state.SkipWithError("no resources");
      return false;
    }
    Prefs::setInt("intro", 1);
    Screen::setSize(kWidth, kHeight);
    scenes::registerStageScene();
    SceneManager::loadScene(0);
    frame();
    SceneManager::loadAdditive("master");
    for (int i = 0; i < 3; ++i) frame();
    Scene* master = SceneManager::getSceneByName("master");
    if (!master || !master->isLoaded() || !FaceManager::Instance()) {
      state.SkipWithError("the colour panel did not load");
      return false;
    }
    GameObject* root = master->root(0);
    auto* fade = root->getComponent<CanvasGroup>();
    fade->setAlpha(1);
    fade->interactable = true;
    cpa = root->child(0)->child(2)->getComponent<ColorPicker>();
    Image* hair = FaceManager::Instance()->hair.get();
    const Weak<Image> target(hair);
    const Weak<ColorPicker> picker(cpa);
    cpa->addUpdateColor([target, picker] {
      if (target && picker) target->setColor(picker->Color);
    });
    cpa->Color = Color(0.6f, 0.4f, 0.3f, 1);
    cpa->Reset();
    frame();
    draw();
    return true;
  }
  ~PanelStage() { EngineContext::current().reset(); }
  void frame() {
    runFrameUpdate(1.0f / 24);
  }
  void draw() {
    list_.clear();
    CanvasPainter::paint(list_, kWidth, kHeight);
    FrameDescription f;
    f.width = kWidth;
    f.height = kHeight;
    f.drawList = &list_;
    renderer_.render(f);
    renderer_.finish();
  }

  ColorPicker* cpa = nullptr;

 private:
  std::unique_ptr<Window> window_;
  Renderer renderer_;
  DrawList list_;
};

void BM_PanelHueChange(benchmark::State& state) {
  PanelStage stage;
  if (!stage.open(state)) return;
  Slider* hue = stage.cpa->slider(0);
  float v = 0;
  for (auto _ : state) {
    v = v > 0.9f ? 0.05f : v + 0.07f;
    hue->setValue(v);
    stage.frame();
    stage.draw();
  }
  state.counters["stripRedraws"] = stage.cpa->stripRedraws();
}
BENCHMARK(BM_PanelHueChange)->Unit(benchmark::kMillisecond);

// The strip alone: 256 row colours copied over 65,536 pixels.
void BM_PanelStrip(benchmark::State& state) {
  PanelStage stage;
  if (!stage.open(state)) return;
  float v = 0;
  for (auto _ : state) {
    v = v > 0.9f ? 0.05f : v + 0.07f;
    stage.cpa->createTexture(v);
  }
}
BENCHMARK(BM_PanelStrip)->Unit(benchmark::kMicrosecond);

// 48 frames (two seconds), each updated and drawn, `move(i)` before frame i (none for a
// still baseline); the counter gives the time a frame.
void run48Frames(benchmark::State& state, PanelStage& stage, const std::function<void(int)>& move) {
  for (auto _ : state)
    for (int i = 0; i < 48; ++i) {
      if (move) move(i);
      stage.frame();
      stage.draw();
    }
  state.counters["msPerFrame"] = benchmark::Counter(48, benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

// Dragging the hue slider from one end to the other.
void BM_PanelHueDrag48Frames(benchmark::State& state) {
  PanelStage stage;
  if (!stage.open(state)) return;
  Slider* hue = stage.cpa->slider(0);
  run48Frames(state, stage, [hue](int i) { hue->setValue(static_cast<float>(i) / 47.0f); });
}
BENCHMARK(BM_PanelHueDrag48Frames)->Unit(benchmark::kMillisecond);

// The baseline: the same 48 frames with nothing moving, each drawn anyway.
void BM_PanelStill48Frames(benchmark::State& state) {
  PanelStage stage;
  if (!stage.open(state)) return;
  run48Frames(state, stage, nullptr);
}
BENCHMARK(BM_PanelStill48Frames)->Unit(benchmark::kMillisecond);

// The eye shape's Transform tab, built as a press builds it.
Slider* eyeApartSlider(PanelStage& stage) {
  Prefs::setInt("motion", 1);
  FaceManager* fm = FaceManager::Instance();
  const UndoInfo fs = fm->faceSet(Resources::load("ey", "e_2"), itemType::e_ye);
  GameObject* panel = stage.cpa->gameObject()->parent();
  ItemOptions::handleExclusive(stage.cpa, panel->child(0)->getComponent<Button>(), itemType::e_ye, fs);
  stage.frame();
  stage.draw();
  return panel->child(3)->child(0)->getComponent<Slider>();
}

void BM_EyeShapeDrag48Frames(benchmark::State& state) {
  PanelStage stage;
  if (!stage.open(state)) return;
  Slider* apart = eyeApartSlider(stage);
  run48Frames(state, stage, [apart](int i) { apart->setValue(-1.0f + 2.0f * static_cast<float>(i) / 47.0f); });
}
BENCHMARK(BM_EyeShapeDrag48Frames)->Unit(benchmark::kMillisecond);

// Its baseline: the eye shape's panel open and still for 48 frames, each drawn anyway.
void BM_EyeShapeStill48Frames(benchmark::State& state) {
  PanelStage stage;
  if (!stage.open(state)) return;
  eyeApartSlider(stage);
  run48Frames(state, stage, nullptr);
}
BENCHMARK(BM_EyeShapeStill48Frames)->Unit(benchmark::kMillisecond);

}  // namespace
