#pragma once
// Runs of the whole program inside a test: Vellory's identity (folders, vellory.toml) with
// the scenes the test registers.

#include "app/vellory_identity.h"
#include "engine/app/app.h"

#include <functional>
#include <utility>

namespace vellory::test {

inline engine::AppConfig velloryConfig(std::function<void()> registerScenes) {
  engine::AppConfig config;
  config.identity = velloryIdentity();
  config.registerScenes = std::move(registerScenes);
  return config;
}

}  // namespace vellory::test
