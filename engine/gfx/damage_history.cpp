/*
 * Keeps the latest changed areas, newest first, and unites as many of them as a back buffer is
 * frames old.
 */
#include "engine/gfx/damage_history.h"

namespace engine {

void DamageHistory::push(const PixelArea& changed) {
  // Goes from the oldest slot down so that no area is overwritten before it is copied.
  for (int i = kFrames - 1; i > 0; --i) areas_[i] = areas_[i - 1];
  areas_[0] = changed;
  count_ = std::min(count_ + 1, kFrames);
}

PixelArea DamageHistory::repair(int age, const PixelArea& target) const {
  // With three areas remembered, age 2 unites areas_[0] and areas_[1], while age 4 gives the whole
  // target. This check also keeps areas left behind by clear() from being read.
  if (age <= 0 || age > count_) return target;
  PixelArea area;
  for (int i = 0; i < age; ++i) area = area.united(areas_[i]);
  if (area.empty()) return {};
  const int x0 = std::max(area.x, target.x), y0 = std::max(area.y, target.y);
  const int x1 = std::min(area.x + area.width, target.x + target.width);
  const int y1 = std::min(area.y + area.height, target.y + target.height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
