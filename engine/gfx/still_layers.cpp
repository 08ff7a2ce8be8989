#include "engine/gfx/still_layers.h"

#include <algorithm>

namespace engine {

StillLayers::Plan StillLayers::plan(std::size_t firstChanged, std::size_t limit, std::size_t count) {
  const std::size_t still = std::min({firstChanged, limit, count});
  // A mesh below the picture's top changed: what it holds is stale.
  if (held_ > 0 && std::min(firstChanged, limit) < held_) held_ = 0;

  // Frames where nothing changed say nothing about which meshes move.
  Plan plan;
  if (firstChanged < count) {
    if (still == 0) {
      seen_ = 0;
    } else {
      recent_[next_] = still;
      next_ = (next_ + 1) % recent_.size();
      seen_ = std::min(seen_ + 1, kSteadyFrames);
    }
  }
  if (seen_ >= kSteadyFrames) {
    const std::size_t stable = *std::min_element(recent_.begin(), recent_.end());
    // More meshes have stayed still than the picture holds (or it holds none): draw them.
    if (stable > held_) {
      held_ = stable;
      exists_ = true;
      plan.draw = true;
      seen_ = 0;
    }
  }
  if (held_ > 0) {
    plan.meshes = held_;
    unused_ = 0;
  } else if (exists_ && ++unused_ >= kUnusedFrames) {
    exists_ = false;
    unused_ = 0;
    plan.release = true;
  }
  return plan;
}

}  // namespace engine
