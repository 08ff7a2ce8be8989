#pragma once
// Touches and the mouse. Positions are screen pixels with the origin at the bottom left. The
// mouse acts as touch 0 while no finger is down. Events arrive between frames (from SDL or
// from a script); beginFrame() turns them into this frame's touch phases, at most one
// began/ended change per touch per frame so that a quick tap is never lost.
// Tap count: a touch that begins within kMultiTapSeconds of the previous touch's beginning
// and within kMultiTapPixels of it counts one more than that touch.

#include "engine/base/math.h"

#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};
  float deltaTime = 0;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static constexpr double kMultiTapSeconds = 0.3;
  static constexpr float kMultiTapPixels = 60.0f;

  static int touchCount();
  static Touch getTouch(int index);
  static const std::vector<Touch>& touches();

  static Vec2 mousePosition();
  static bool getMouseButton(int button);
  static bool getMouseButtonDown(int button);
  static bool getMouseButtonUp(int button);
  // Wheel movement of this frame (positive = away from the user).
  static float scrollDelta();

  // Feeding, from the platform events or a script. `time` is the frame clock in seconds.
  static void pointerDown(int pointerId, Vec2 position);
  static void pointerMove(int pointerId, Vec2 position);
  static void pointerUp(int pointerId, Vec2 position);
  static void pointerCancel(int pointerId);
  static void scroll(float delta);
  // Applies queued events for the frame starting at `time`.
  static void beginFrame(double time);
  // True when events are queued that the next frame will apply.
  static bool hasPendingEvents();
  static void reset();
};

}  // namespace engine
