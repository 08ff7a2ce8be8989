#pragma once
// The table of tweens behind Tweens and TweenHandle. Not for use outside engine/motion.
//
// A killed or completed tween reads as gone at once (its generation moves on), but its
// setter and callbacks are released only when no tween code is running, so a callback can
// kill its own tween while it executes.

#include "engine/base/handle.h"
#include "engine/motion/detail/tween_channel.h"
#include "engine/motion/ease.h"
#include "engine/motion/tween_handle.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace engine {
class GameObject;
}

namespace engine::detail {

struct TweenEntry {
  std::unique_ptr<TweenChannel> channel;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  std::uint32_t onUpdateVersion = 0;  // grows each time onUpdate is replaced
  Ease ease = Ease::OutQuad;
  float duration = 0;
  float delay = 0;
  int loops = 1;  // cycles in all; negative: forever
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool hasTarget = false;
  Weak<GameObject> target;
  bool started = false;       // the delay is over and the start value was read
  double delayElapsed = 0;
  double elapsed = 0;         // seconds played since the start, over all cycles
  std::uint64_t createdPass = 0;
};

class TweenStore {
 public:
  static TweenSlot add(std::unique_ptr<TweenChannel> channel, float duration);
  // The live tween, or nullptr.
  static TweenEntry* find(TweenSlot slot);
  static bool targetGone(const TweenEntry& entry);
  static void kill(TweenSlot slot, bool complete);
  static void killTarget(const GameObject* target, bool complete);
  static void update(float deltaTime, float unscaledDeltaTime);
  static std::size_t activeCount();
  static void reset();
};

}  // namespace engine::detail
