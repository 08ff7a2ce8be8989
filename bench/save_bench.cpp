// Saving and loading a portrait that wears one item of every page (and a camera effect):
// the work of a save (every kind's record and the face entries, committed to the stored
// settings on disk in one transaction) and of a load (the walk over every kind, putting
// each record back on the portrait). No window: the stage and the menu are built and
// stepped without drawing.

#include "engine/app/frame_update.h"
#include "engine/base/engine_context.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/io/web_request.h"
#include "engine/motion/routines.h"
#include "engine/motion/tween.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/layout_rebuilder.h"
#include "scenes/stage_scene.h"
#include "src/core/item_type.h"
#include "src/portrait/face_manager.h"
#include "src/saves/save_manager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace engine;

namespace {

void frame() {
  runFrameUpdate(1.0f / 24);
  World::flushDestroyed();
}

// The stage with the menu open and a portrait wearing an item of every page.
class Dressed {
 public:
  bool start(benchmark::State& state) {
    EngineContext::current().reset();
    dir_ = std::filesystem::temp_directory_path() / ("vellory_save_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    (void)Paths::configure(dir_.string(), VELLORY_RESOURCE_DIR);
    if (!Prefs::open(dir_.string() + "/settings.sqlite")) {
      state.SkipWithError("the stored settings do not open");
      return false;
    }
    Prefs::setInt("intro", 1);
    Prefs::setInt("motion", 1);
    for (itemType it : allItemTypes())
      for (int k = 0; k < 100; ++k) Prefs::setInt(itemId(it, k), 1);
    scenes::registerStageScene();
    SceneManager::loadScene(0);
    frame();
    SceneManager::loadAdditive(1);
    for (int i = 0; i < 4; ++i) frame();
    FaceManager* fm = FaceManager::Instance();
    if (!fm || !SaveManager::Instance()) {
      state.SkipWithError("no stage or no menu");
      return false;
    }
    struct Wear {
      itemType kind;
      const char* folder;
      const char* picture;
    };
    // eye, lashes, brows, lips, nose, body, bangs, hair, clothes, background, extras,
    // effects (the hands' pictures come from a bundle and are left out).
    const Wear items[] = {{itemType::iris, "eye", "ir1"},         {itemType::se, "eye", "se1"},
                          {itemType::ebrow, "ebrows", "eb2"},     {itemType::l_p, "l_ps", "l_2"},
                          {itemType::n_se, "n_se", "n_2"},        {itemType::blush, "body", "blush"},
                          {itemType::b_ngs, "b_", "b_4"},         {itemType::bh_air, "bh", "bh3"},
                          {itemType::t_clothes, "clothes", "t_b"}, {itemType::bg, "bg", "bgpnight"},
                          {itemType::glasses, "clothes", "glasses_hart"}, {itemType::P0, "xtra", "P0"}};
    for (const Wear& w : items) fm->faceSet(Resources::load(w.folder, w.picture), w.kind);
    frame();
    return true;
  }
  ~Dressed() {
    Prefs::close();
    World::reset();
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
};

void BM_SavePortrait(benchmark::State& state) {
  Dressed d;
  if (!d.start(state)) return;
  std::size_t entries = 0;
  for (auto _ : state) {
    SaveManager::SlotWrite w;
    w.slot = 0;
    w.values.emplace_back("SAVE0", std::string("bench"));
    SaveManager::addRecords(w);
    SaveManager::addFaceEntries(w);
    entries = w.values.size();
    if (!SaveManager::commit(w)) state.SkipWithError("the commit failed");
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_SavePortrait)->Unit(benchmark::kMillisecond);

void BM_LoadPortrait(benchmark::State& state) {
  Dressed d;
  if (!d.start(state)) return;
  SaveManager::SlotWrite w;
  w.slot = 0;
  w.values.emplace_back("SAVE0", std::string("bench"));
  SaveManager::addRecords(w);
  SaveManager::addFaceEntries(w);
  if (!SaveManager::commit(w)) state.SkipWithError("the commit failed");
  SaveManager* sm = SaveManager::Instance();
  for (auto _ : state) {
    sm->Load(0);
    frame();
  }
  state.counters["entries"] = static_cast<double>(w.values.size());
}
BENCHMARK(BM_LoadPortrait)->Unit(benchmark::kMillisecond);

}  // namespace
