#pragma once
// The changed areas of the last few frames drawn straight into a window's back buffer. A
// back buffer that holds the picture of `age` frames ago is brought up to date by redrawing
// what changed in each of those frames: the union of the last `age` areas, this frame's
// included.

#include "engine/gfx/pixel_area.h"

#include <array>

namespace engine {

class DamageHistory {
 public:
  // Frames remembered; an older back buffer is drawn whole.
  static constexpr int kFrames = 4;

  // Remembers what changed in the frame being drawn (the whole target after a loss).
  void push(const PixelArea& changed);
  // What to redraw in a buffer holding the picture of `age` frames before the one last
  // pushed: the whole `target` for age 0 (unknown pixels) or an age beyond what is
  // remembered, else the union of the last `age` pushed areas, clipped to the target.
  PixelArea repair(int age, const PixelArea& target) const;
  void clear() { count_ = 0; }

 private:
  std::array<PixelArea, kFrames> areas_{};  // areas_[0] is the newest
  int count_ = 0;
};

}  // namespace engine
