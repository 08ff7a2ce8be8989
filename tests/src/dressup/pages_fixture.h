#pragma once
// The menu open over the stage, with helpers for its item list: a page is opened by its
// category button, and frames leave the bundle workers a little real time so that offers
// answer as they would in a running program.

#include "tests/src/dressup/menu_visit_fixture.h"

#include "engine/io/config.h"
#include "engine/ui/image.h"
#include "src/assets/loading.h"
#include "src/items/shop_item.h"

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <thread>

inline constexpr const char* kPageButtons[] = {"eye_",   "eyes_",    "brows_", "lips_", "nose_", "body_",  "bangs_",
                                               "hair_",  "clothes_", "hands_", "bg_",   "xtra_", "effects"};

class PagesFixture : public MenuVisitFixture {
 protected:
  void SetUp() override {
    MenuVisitFixture::SetUp();
    if (HasFatalFailure()) return;
    // The installation's configuration: the wallet's pass phrases among it.
    ASSERT_TRUE(engine::Config::loadFile(std::string(VELLORY_RESOURCE_DIR) + "/vellory.toml"));
    clearLogs();
  }
  void TearDown() override {
    dropLogs();
    engine::Config::clear();
    MenuVisitFixture::TearDown();
  }
  // Frames of 1/24 s, each with a few real milliseconds for the workers.
  void slowFrames(int n) {
    for (int i = 0; i < n; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(6));
      frame();
    }
  }
  // Opens a page by its category button and lets its offers answer (or time out).
  void openPage(int page) {
    press(std::string("panel/categories/row/") + kPageButtons[page]);
    slowFrames(16);
  }
  // Starts a fresh record of the log lines.
  void clearLogs() {
    dropLogs();
    logs = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(400);
    spdlog::default_logger()->sinks().push_back(logs);
  }
  void dropLogs() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), logs), sinks.end());
  }
  bool logged(const std::string& text) const {
    for (const std::string& line : logs->last_formatted())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  ShopItem* item(std::size_t p) const {
    engine::GameObject* o = p < dm->items.size() ? dm->items[p].get() : nullptr;
    return o ? o->getComponent<ShopItem>() : nullptr;
  }
  bool active(std::size_t p) const { return p < dm->items.size() && dm->items[p] && dm->items[p]->activeSelf(); }
  engine::GameObject* priceLabel(std::size_t p) const { return dm->items[p]->find("text"); }
  bool priceTag(std::size_t p) const { return dm->items[p]->child(1)->activeSelf(); }
  engine::Button* itemButton(std::size_t p) const { return dm->items[p]->getComponent<engine::Button>(); }

  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> logs;
};
