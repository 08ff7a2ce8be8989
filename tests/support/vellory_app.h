#pragma once
// Runs of the whole program inside a test: Vellory's identity (folders, vellory.toml) with
// the scenes the test registers.

#include "app/vellory_identity.h"
#include "engine/app/app.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>

namespace vellory::test {

inline engine::AppConfig velloryConfig(std::function<void()> registerScenes) {
  engine::AppConfig config;
  config.identity = velloryIdentity();
  config.registerScenes = std::move(registerScenes);
  return config;
}

// A headless run of the script at `script`, with its own data folder `data`, the built
// resources and a fixed seed (width and height 0: 1080 x 1920).
inline engine::AppOptions headlessRun(const std::filesystem::path& script, const std::filesystem::path& data,
                                      int width = 0, int height = 0, std::uint32_t seed = 3) {
  engine::AppOptions o;
  o.headless = true;
  o.width = width;
  o.height = height;
  o.seed = seed;
  o.scriptPath = script.string();
  o.dataDir = data.string();
  o.resourceDir = VELLORY_RESOURCE_DIR;
  return o;
}

}  // namespace vellory::test
