// Labels: a screen of 40 rich-text labels in the eight interface languages (tags, the star,
// wrapping, auto-size), laid out and drawn headless. The first frame shapes, breaks and
// rasterises everything; an unchanged frame reuses every cached layout and mesh; a resize
// lays out again without shaping; a new text shapes only that label.

#include "engine/base/engine_context.h"
#include "engine/gfx/renderer.h"
#include "engine/platform/window.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen.h"
#include "engine/scene/world.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_shaper.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/label.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Paints a fixed grid of labels under different states of the text caches and times each case. A
// benchmark first calls ready(), which creates the shared window and renderer on first use, then
// buildScene(), which replaces the scene and refills gLabels. drawFrame() turns the scene into a
// draw list and renders it. Except in the first-frame case, one untimed drawFrame() fills the
// caches before the loop, so the timed frames show only the cost of what changes afterwards.
constexpr int kLabels = 40;

struct Sample {
  const char* language;
  const char* text;
};

// Five texts in each of the eight languages.
const std::array<Sample, 40> kSamples = {{
    {"en", "<s>buy</s>\n<size=75%>get<sprite=0>7 more to buy"},
    {"en", "watch\n<line-height=120%>video\n"},
    {"en", "Out of memory: Could not download hair_12.png. Free space to buy."},
    {"en", "<size=160%><b><color=#ffd4d1>hello~! ^_^</b></size></color>"},
    {"en", "<color=#ff9e9e><b>Tap</b></color> to look, <u><link=\"about\">about</link></u>"},
    {"zh", "<s>购买</s>\n<size=75%>再买<sprite=0>7个"},
    {"zh", "看\n<line-height=120%>视频\n"},
    {"zh", "内存不足：在释放空间之前，hair_12.png需要联网才能使用。"},
    {"zh", "照片 确定 转变 颜色 模式"},
    {"zh", "找不到 hair_12.png"},
    {"ja", "<s>購入</s>\n<size=75%>買うためにさらに<sprite=0>7つを得る"},
    {"ja", "ビデオ\n<line-height=110%>を見る\n"},
    {"ja", "メモリ不足：スペースが解放されるまで、hair_12.pngは接続する必要があります。"},
    {"ja", "写真 はい 変更 色 模様"},
    {"ja", "見つけることができませんhair_12.png"},
    {"ru", "<s>купить</s>\n<size=75%>получить еще <sprite=0>7 купить"},
    {"ru", "смотреть\n<line-height=100%>видео\n"},
    {"ru", "Недостаточно памяти: пока не освободится место, для hair_12.png нужно подключение к сети."},
    {"ru", "Фото ОК менять цвет шаблон"},
    {"ru", "не могу найти hair_12.png"},
    {"es", "<s>comprar</s>\n<size=75%>consigue <sprite=0>7 más para comprar"},
    {"es", "ver\n<line-height=140%>video\n"},
    {"es", "Memoria insuficiente: hasta que liberes espacio, hair_12.png necesitará conexión."},
    {"es", "foto ok transformar color patrón"},
    {"es", "no puede encontrar hair_12.png"},
    {"th", "<s>ซื้อ</s>\n<size=75%>รับอีก <sprite=0>7 ซื้อ"},
    {"th", "ดูดูวีดีโอ\n<line-height=100%>\n"},
    {"th", "หน่วยความจำไม่พอ: hair_12.png ต้องเชื่อมต่ออินเทอร์เน็ตจนกว่าจะมีพื้นที่ว่าง"},
    {"th", "ภาพถ่าย ตกลง แปลง สี แบบแผน"},
    {"th", "ไม่สามารถค้นหาได้ hair_12.png"},
    {"fr", "<s>acheter</s>\n<size=75%>en acheter <sprite=0>7 de plus"},
    {"fr", "<size=80%>regarder la\nvidéo<line-height=110%></size>\n"},
    {"fr", "Mémoire insuffisante : tant que de l'espace n'est pas libéré, hair_12.png nécessitera une connexion."},
    {"fr", "photo bien transformer Couleur modèle"},
    {"fr", "Impossible de trouver hair_12.png"},
    {"ko", "<s>사다</s>\n<size=75%>구매하기 위해 <sprite=0>7 번 더 얻으십시오."},
    {"ko", "비디오\n<line-height=105%>를보다\n"},
    {"ko", "메모리 부족: 공간을 확보할 때까지 hair_12.png을(를) 사용하려면 연결이 필요합니다."},
    {"ko", "사진 승인 변형 색상 무늬"},
    {"ko", "찾을 수 없습니다 hair_12.png"},
}};

// Non-owning pointers to the labels of the scene built last, in sample order. They are good only
// until the next buildScene(), whose context reset takes down the scene that holds them.
std::vector<Label*> gLabels;

// Leaves every benchmark with the same starting scene, whatever the one before did to sizes or
// texts. The old pointers are dropped right after the reset, and the scene callback appends the
// new ones.
void buildScene() {
  EngineContext::current().reset();
  gLabels.clear();
  SceneManager::registerScene(0, "bench", [](Scene& scene) {
    GameObject* canvas = GameObject::create("Canvas", scene);
    canvas->addComponent<Canvas>();
    for (int i = 0; i < kLabels; ++i) {
      GameObject* o = GameObject::create("label" + std::to_string(i), canvas);
      // Four columns of ten rows over the 1080 x 1920 canvas.
      o->transform().setSizeDelta({250, 180});
      // The column is i % 4 and the row i / 4: label 5 lands in column 1, row 1, at (-135, 665).
      // Steps of 270 and 190 leave gaps of 20 and 10 between the 250 x 180 boxes.
      o->transform().setAnchoredPosition({-405.0f + static_cast<float>(i % 4) * 270.0f,
                                          855.0f - static_cast<float>(i / 4) * 190.0f});
      auto* label = o->addComponent<Label>();
      // The index is not bounds-checked, so kLabels must not exceed the number of samples.
      const Sample& s = kSamples[static_cast<std::size_t>(i)];
      label->setText(s.text);
      label->setLanguage(s.language);
      label->setAlignment(TextAlignment::Center);
      label->setFontSize(36);
      // Half of the labels search for a size between 18 and 40; the odd ones stay at 36. The bold
      // ones below, every fourth, are the whole first column and are all auto-sized too.
      if (i % 2 == 0) {
        label->setAutoSize(true);
        label->setFontSizeMin(18);
        label->setFontSizeMax(40);
      }
      if (i % 4 == 0) label->setFontStyle(FontStyle::Bold);
      gLabels.push_back(label);
    }
  });
  SceneManager::loadScene(0);
}

// ok turns true only after both the window and the renderer have started; until then error holds
// the reason, which ready() reports.
struct Gpu {
  std::unique_ptr<Window> window;
  Renderer renderer;
  bool ok = false;
  std::string error;
};

// Runs the setup once per process, on the first call, and hands the same object to all benchmarks.
// A failure is kept as well: it is not tried again, and each benchmark is skipped with the same
// message.
Gpu& gpu() {
  static Gpu* g = [] {
    auto* out = new Gpu();
    // The last argument 0 keeps a driver already chosen in the environment. This has to come
    // before the window is created, when SDL picks its driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.headless = true;
    options.width = 1080;
    options.height = 1920;
    auto window = Window::create(options);
    if (!window) {
      out->error = window.error();
      return out;
    }
    out->window = std::move(*window);
    if (Status s = out->renderer.init(); !s) {
      out->error = s.error();
      return out;
    }
    out->ok = true;
    return out;
  }();
  return *g;
}

// Clears the list first so that it holds one frame's quads, and ends with finish() so that the
// measured time includes the GPU's work, not just the handing over of commands.
void drawFrame(DrawList& list) {
  list.clear();
  CanvasPainter::paint(list, 1080, 1920);
  FrameDescription frame;
  frame.width = 1080;
  frame.height = 1920;
  frame.drawList = &list;
  gpu().renderer.render(frame);
  gpu().renderer.finish();
}

// On false the benchmark is already marked as skipped, and the caller must return without building
// or drawing anything.
bool ready(benchmark::State& state) {
  if (!gpu().ok) {
    state.SkipWithError(gpu().error.c_str());
    return false;
  }
  Screen::setSize(1080, 1920);
  return true;
}

// Everything from scratch: new labels, no shaped runs cached, an empty atlas page.
void BM_FortyLabels_FirstFrame(benchmark::State& state) {
  if (!ready(state)) return;
  DrawList list;
  std::uint64_t shaped = 0;
  for (auto _ : state) {
    state.PauseTiming();
    buildScene();
    // Cleared after the build, so runs shaped while the labels were set up cannot help the timed
    // frame. The count is read after that too, which keeps such runs out of the result.
    TextShaper::clearCache();
    GlyphAtlas::shared().startNewPage();
    const std::uint64_t before = TextShaper::shapedRunCount();
    state.ResumeTiming();
    drawFrame(list);
    shaped += TextShaper::shapedRunCount() - before;
  }
  // shaped sums over all iterations, so it is divided by their number: 360 runs in 3 iterations
  // give 120 per frame.
  state.counters["shapedRunsPerFrame"] = benchmark::Counter(static_cast<double>(shaped) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FortyLabels_FirstFrame)->Unit(benchmark::kMillisecond);

// Nothing changed: the frame only transforms the cached quads.
void BM_FortyLabels_UnchangedFrame(benchmark::State& state) {
  if (!ready(state)) return;
  buildScene();
  DrawList list;
  drawFrame(list);
  // Read after the warm-up frame. The counter below is a total for the whole loop, not per frame,
  // so 0 means that no timed frame shaped anything.
  const std::uint64_t before = TextShaper::shapedRunCount();
  for (auto _ : state) drawFrame(list);
  state.counters["shapedRuns"] = static_cast<double>(TextShaper::shapedRunCount() - before);
  state.counters["drawCalls"] = gpu().renderer.lastFrameStats().drawCalls;
}
BENCHMARK(BM_FortyLabels_UnchangedFrame)->Unit(benchmark::kMillisecond);

// The painting alone (no GPU), unchanged: the cost the label cache leaves per frame.
void BM_FortyLabels_UnchangedPaint(benchmark::State& state) {
  if (!ready(state)) return;
  buildScene();
  DrawList list;
  // The warm-up goes through the renderer, so a working GPU is needed here too, although the loop
  // only paints.
  drawFrame(list);
  for (auto _ : state) {
    list.clear();
    CanvasPainter::paint(list, 1080, 1920);
    benchmark::DoNotOptimize(list.vertices().data());
  }
}
BENCHMARK(BM_FortyLabels_UnchangedPaint)->Unit(benchmark::kMicrosecond);

// Every rectangle changes width: all labels lay out again (auto-size included), nothing is
// shaped.
void BM_FortyLabels_ResizeFrame(benchmark::State& state) {
  if (!ready(state)) return;
  buildScene();
  DrawList list;
  drawFrame(list);
  const std::uint64_t before = TextShaper::shapedRunCount();
  int step = 0;
  for (auto _ : state) {
    // Alternates 230, 250, 230 and so on. The scene starts at 250, so the first iteration already
    // changes the width, and each later one differs from the one before; a repeated width would
    // leave nothing to lay out.
    const float width = 230.0f + static_cast<float>(step++ % 2) * 20.0f;
    for (Label* label : gLabels) label->transform().setSizeDelta({width, 180});
    drawFrame(list);
  }
  state.counters["shapedRuns"] = static_cast<double>(TextShaper::shapedRunCount() - before);
}
BENCHMARK(BM_FortyLabels_ResizeFrame)->Unit(benchmark::kMillisecond);

// One label gets a new price each frame: only it is shaped and laid out again.
void BM_FortyLabels_OneTextChanges(benchmark::State& state) {
  if (!ready(state)) return;
  buildScene();
  DrawList list;
  drawFrame(list);
  int price = 0;
  for (auto _ : state) {
    // The rising number makes each text differ from the previous one. Label 0 is bold and
    // auto-sized, so its size search is part of the time, as is building the string.
    gLabels[0]->setText("<s>buy</s>\n<size=75%>get<sprite=0>" + std::to_string(price++) + " more to buy");
    drawFrame(list);
  }
}
BENCHMARK(BM_FortyLabels_OneTextChanges)->Unit(benchmark::kMillisecond);

}  // namespace
