#pragma once
// A small copyable value naming a tween, with chained configuration:
//
//   Tweens::to<float>(getAlpha, setAlpha, 1.0f, 0.2f)
//       .setEase(Ease::OutCubic).setTarget(panel).onComplete([] { ... });
//
// Once the tween completed or was killed the handle is inactive for good and every call on
// it does nothing. Default-constructed it names no tween.

#include "engine/motion/ease.h"

#include <cstdint>
#include <functional>

namespace engine {

class GameObject;

enum class LoopType {
  Restart,  // every cycle plays from the start value to the end value
  Yoyo,     // odd cycles play back from the end value to the start value
};

namespace detail {
struct TweenSlot {
  std::uint32_t index = 0;  // 0 is never a tween
  std::uint32_t generation = 0;
  bool operator==(const TweenSlot&) const = default;
};
}  // namespace detail

class TweenHandle {
 public:
  TweenHandle() = default;

  TweenHandle& setEase(Ease ease);
  // Seconds before the tween starts; its start value is read when the delay is over. Only
  // matters before the tween started.
  TweenHandle& setDelay(float seconds);
  // count cycles in all (-1: forever; 0 and 1: once). The delay comes only before the first.
  TweenHandle& setLoops(int count, LoopType type = LoopType::Restart);
  // The object the tween animates: Tweens::killTarget finds the tween by it, and once the
  // object is destroyed the tween stops without completing.
  TweenHandle& setTarget(GameObject* target);
  // With unscaled, the tween advances in unscaled time (timeScale does not slow it).
  TweenHandle& setUpdate(bool unscaled);
  // Called after every step that wrote a value, including the last.
  TweenHandle& onUpdate(std::function<void()> callback);
  // Called once, after the last value was written.
  TweenHandle& onComplete(std::function<void()> callback);
  // Stops the tween. With complete, it first jumps to its final value (the end value, or the
  // start value after an even number of yoyo cycles) and fires onUpdate and onComplete.
  void kill(bool complete = false);
  // Neither completed nor killed, and its target (when it has one) still exists.
  bool isActive() const;

  bool operator==(const TweenHandle&) const = default;

 private:
  friend class Tweens;
  explicit TweenHandle(detail::TweenSlot slot) : slot_(slot) {}
  detail::TweenSlot slot_;
};

}  // namespace engine
