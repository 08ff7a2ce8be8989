#include "engine/scene/time.h"

#include <chrono>

namespace engine {
namespace {
const auto processStart = std::chrono::steady_clock::now();
}

double Time::realtimeSinceStartup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

void Time::advance(float unscaledStep) {
  unscaledDeltaTime_ = unscaledStep;
  unscaledTime_ += unscaledStep;
  deltaTime_ = unscaledStep * timeScale_;
  time_ += deltaTime_;
  ++frameCount_;
}

void Time::reset() {
  time_ = deltaTime_ = unscaledTime_ = unscaledDeltaTime_ = 0;
  timeScale_ = 1;
  frameCount_ = 0;
}

}  // namespace engine
