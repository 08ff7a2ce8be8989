#include "engine/gfx/picture_tone.h"

#include <algorithm>
#include <cstddef>

namespace engine {

float pictureTone(const ImageData& image) {
  const std::size_t pixels = static_cast<std::size_t>(image.width > 0 ? image.width : 0) *
                             static_cast<std::size_t>(image.height > 0 ? image.height : 0);
  if (image.rgba.size() < pixels * 4) return 1.0f;
  // About 4096 pixels spread over the picture are plenty for a mean, and keep the decode of a
  // large picture (which computes this) cheap.
  const std::size_t step = std::max<std::size_t>(1, pixels / 4096);
  double weighted = 0, weight = 0;
  for (std::size_t i = 0; i < pixels; i += step) {
    const std::uint8_t* p = &image.rgba[i * 4];
    if (p[3] == 0) continue;
    const double a = p[3];
    weighted += a * (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]);
    weight += a;
  }
  return weight > 0 ? static_cast<float>(weighted / weight / 255.0) : 1.0f;
}

}  // namespace engine
