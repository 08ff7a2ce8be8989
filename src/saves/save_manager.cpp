// SaveManager's saving routine. It spreads its work over six frames so the menu keeps
// drawing and the loading ring turns, but every entry of the slot is committed in one
// transaction: the frames prepare, one frame writes.

#include "src/saves/save_manager.h"

#include "engine/base/log.h"
#include "engine/io/prefs.h"
#include "engine/motion/routines.h"
#include "engine/ui/button.h"
#include "src/assets/loading.h"
#include "src/core/kind_registry.h"
#include "src/dressup/dress_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

Loading* menuLoading() {
  engine::GameObject* root = engine::GameObject::findWithTag("Respawn");
  DressManager* dm = root ? root->getComponent<DressManager>() : nullptr;
  return dm ? dm->load.get() : nullptr;
}

}  // namespace

void SaveManager::awake() { instance_ = this; }

void SaveManager::onDestroy() {
  for (int slot : pending_) reserved().erase(slot);
  pending_.clear();
  if (instance_ == this) instance_ = nullptr;
}

void SaveManager::Save(const std::string& name, int n, int overwrite) {
  if (overwrite == -1) n = getNext();
  reserved().insert(n);
  pending_.push_back(n);
  engine::startRoutine(this, savingRoutine(name, n, overwrite));
}

void SaveManager::rewrite(int p) {
  engine::log::info("update {}", p);
  Save({}, p, 1);
}

engine::Routine SaveManager::savingRoutine(std::string name, int n, int overwrite) {
  using engine::nextFrame;
  if (Loading* load = menuLoading()) load->startLoading(true, 1.5f);
  SlotWrite w;
  w.slot = n;
  if (overwrite == -1) {
    engine::log::warn("saving at SAVE{}", n);
    w.values.emplace_back("SAVE" + std::to_string(n), name);
  } else {
    // A rewrite drops the records of kinds taken off since, in the same commit.
    const std::string p = std::to_string(n);
    for (itemType it : allItemTypes()) w.removals.push_back(p + std::string(kinds::of(it).key()));
    for (const char* face : kFaceEntries) w.removals.push_back(p + face);
  }
  addRecords(w);
  co_await nextFrame();
  addFaceEntries(w);
  if (overwrite == -1 && n >= engine::Prefs::getInt("SAVEn")) w.values.emplace_back("SAVEn", n + 1);
  co_await nextFrame();
  if (!commit(w)) engine::log::warn("slot {} is not saved yet: the stored settings could not be written", n);
  co_await nextFrame();
  co_await nextFrame();
  reserved().erase(n);
  pending_.erase(std::find(pending_.begin(), pending_.end(), n));
  if (overwrite == -1) InstantiateButton(name, n);
  if (Loading* load = menuLoading()) load->StopLoading();
}


