#pragma once
// What the kill tests check after every kill: each slot below the counter is named and whole,
// and each holds the iris colour of one save (save k, named "kK", wears colourOfSave(k)).

#include "engine/io/prefs.h"
#include "src/saves/save_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vellory::test {

// The left iris colour save k wears, and the same as `wear` takes it (#rrggbb).
inline engine::Color colourOfSave(int k) {
  return engine::Color::fromBytes(static_cast<std::uint8_t>(k % 251), static_cast<std::uint8_t>(k / 251 % 251), 7);
}
inline std::string colourCodeOfSave(int k) {
  char code[8];
  std::snprintf(code, sizeof code, "#%02x%02x07", k % 251, k / 251 % 251);
  return code;
}

// Checks the open store; `count` gets its slot counter. Slot 0 is rewritten in place and may
// hold any of its saves. Use with ASSERT_NO_FATAL_FAILURE.
inline void expectWholeSlots(int& count) {
  count = engine::Prefs::getInt("SAVEn", 0);
  for (int n = 0; n < count; ++n) {
    const std::string p = std::to_string(n);
    ASSERT_TRUE(SaveManager::occupied(n)) << "slot " << n << " below the counter has no name";
    for (const char* face : SaveManager::kFaceEntries) EXPECT_TRUE(engine::Prefs::hasKey(p + face)) << p << face;
    for (const char* key : {"w_", "bg", "t_"}) EXPECT_TRUE(engine::Prefs::hasKey(p + key)) << p << key;
    const std::vector<std::string> iris = SaveManager::fields(engine::Prefs::getString(p + "ir"));
    ASSERT_GE(iris.size(), 4u) << p << "ir";
    if (n == 0) continue;
    const int k = std::stoi(engine::Prefs::getString("SAVE" + p).substr(1));
    EXPECT_EQ(SaveManager::ColorToString(SaveManager::convertAt(iris, 1, {})),
              SaveManager::ColorToString(colourOfSave(k)))
        << "slot " << n << " mixes two saves";
  }
  EXPECT_FALSE(engine::Prefs::hasKey(std::to_string(count) + "ir")) << "records above the counter";
}

}  // namespace vellory::test
