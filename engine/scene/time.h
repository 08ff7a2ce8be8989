#pragma once
// Frame time, set by the frame loop once per frame. time and deltaTime are scaled by
// timeScale; the unscaled values are not.

namespace engine {

class Time {
 public:
  static float time() { return time_; }
  static float deltaTime() { return deltaTime_; }
  static float unscaledTime() { return unscaledTime_; }
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static float timeScale() { return timeScale_; }
  static void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  static long long frameCount() { return frameCount_; }
  // Seconds since the process started, from the wall clock (not frame-stepped).
  static double realtimeSinceStartup();

  // Frames per second the loop aims for; 0 or less means as fast as the display allows.
  static int targetFrameRate() { return targetFrameRate_; }
  static void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Called by the frame loop: advances the clocks by an unscaled step.
  static void advance(float unscaledStep);
  static void reset();

 private:
  static inline float time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0;
  static inline float timeScale_ = 1;
  static inline long long frameCount_ = 0;
  static inline int targetFrameRate_ = 60;
};

}  // namespace engine
