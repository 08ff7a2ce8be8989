/*
 * Steps the frame clocks once per advance call and reads real time from a steady clock, which
 * system clock changes do not affect.
 */
#include "engine/scene/time.h"

#include <chrono>

namespace engine {
namespace {
const auto processStart = std::chrono::steady_clock::now();
}

double Time::realtimeSinceStartup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

unsigned Time::ticks() {
  return static_cast<unsigned>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - processStart).count());
}

void Time::advance(float unscaledStep) {
  detail::TimeState& t = s();
  t.unscaledDeltaTime = unscaledStep;
  t.unscaledTime += unscaledStep;
  // With timeScale 0.5 a step of 0.02 adds 0.01 to time; with 0 time stands still while frameCount
  // still rises.
  t.deltaTime = unscaledStep * t.timeScale;
  t.time += t.deltaTime;
  ++t.frameCount;
}

}  // namespace engine
