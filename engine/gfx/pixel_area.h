#pragma once
// A rectangle of target pixels, origin at the bottom left.

#include <algorithm>

namespace engine {

struct PixelArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  long long pixels() const { return empty() ? 0 : static_cast<long long>(width) * height; }
  bool operator==(const PixelArea&) const = default;
  // The smallest rectangle holding both (an empty one adds nothing).
  PixelArea united(const PixelArea& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + width, o.x + o.width), y1 = std::max(y + height, o.y + o.height);
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

}  // namespace engine
