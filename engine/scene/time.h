#pragma once
// Frame time, set by the frame loop once per frame. time and deltaTime are scaled by
// timeScale; the unscaled values are not. The clocks live in the engine context.

#include "engine/base/engine_context.h"

namespace engine {

namespace detail {
struct TimeState {
  static constexpr ContextSlot kSlot = ContextSlot::Time;
  float time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0;
  float timeScale = 1;
  long long frameCount = 0;
  int targetFrameRate = 60;
};
}  // namespace detail

class Time {
 public:
  static float time() { return s().time; }
  static float deltaTime() { return s().deltaTime; }
  static float unscaledTime() { return s().unscaledTime; }
  static float unscaledDeltaTime() { return s().unscaledDeltaTime; }
  static float timeScale() { return s().timeScale; }
  static void setTimeScale(float scale) { s().timeScale = scale < 0 ? 0 : scale; }
  static long long frameCount() { return s().frameCount; }
  // Seconds since the process started, from the wall clock (not frame-stepped).
  static double realtimeSinceStartup();
  // Milliseconds since the process started, from the wall clock (what seeds Random).
  static unsigned ticks();

  // Frames per second the loop aims for; 0 or less means as fast as the display allows.
  static int targetFrameRate() { return s().targetFrameRate; }
  static void setTargetFrameRate(int fps) { s().targetFrameRate = fps; }

  // Called by the frame loop: advances the clocks by an unscaled step.
  static void advance(float unscaledStep);

 private:
  static detail::TimeState& s() { return EngineContext::current().state<detail::TimeState>(); }
};

}  // namespace engine
