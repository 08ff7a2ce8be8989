// libFuzzer target for the slot record loader (SaveManager::Load). The input is one saved
// slot, a stored setting a line: "KEY RECORD", KEY a kind key or a face entry (HE, VE, ...)
// without the slot number. The records go into the stored settings as slot 1 and are loaded
// onto the portrait stage with the menu open, stepped by hand without a window, then a few
// frames run. Whatever the records hold, the load and the frames after it end normally.
// Downloads point at a folder that does not exist, so nothing leaves the machine.

#include "engine/app/frame_update.h"
#include "engine/base/log.h"
#include "engine/io/config.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "engine/io/web_request.h"
#include "engine/motion/routines.h"
#include "engine/motion/tween.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/layout_rebuilder.h"
#include "scenes/stage_scene.h"
#include "src/saves/save_manager.h"
#include "tools/fuzz/fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void frame() {
  engine::runFrameUpdate(1.0f / 24);
  engine::World::flushDestroyed();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  if (!engine::Paths::configure(vellory::fuzz::scratchFolder(), VELLORY_RESOURCE_DIR)) std::abort();
  if (!engine::Config::setOverride("assets.base_url=file:///nonexistent/bundles") ||
      !engine::Config::setOverride("assets.probe_url=file:///nonexistent/index.json"))
    std::abort();
  engine::Screen::setSize(1080, 1920);
  engine::Prefs::setInt("intro", 1);
  engine::Prefs::setInt("cache", 0);
  scenes::registerStageScene();
  engine::SceneManager::loadScene(0);
  frame();
  engine::SceneManager::loadAdditive(1);
  frame();
  frame();
  if (!SaveManager::Instance()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> keys;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || space == 0) continue;
    const std::string key(line.substr(0, space)), value(line.substr(space + 1));
    keys.push_back("1" + key);
    // The face offsets are stored as numbers; any float, infinities and NaN among them.
    if (key == "HE" || key == "VE" || key == "VN" || key == "SN")
      engine::Prefs::setFloat(keys.back(), std::strtof(value.c_str(), nullptr));
    else
      engine::Prefs::setString(keys.back(), value);
  }
  // Kinds the slot does not list are taken off, so each input starts from much the same
  // portrait.
  SaveManager::Instance()->Load(1);
  for (int i = 0; i < 3; ++i) frame();
  for (const std::string& key : keys) engine::Prefs::deleteKey(key);
  return 0;
}
