#include "src/ads/card_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace CardPictures {
namespace {

// A white picture whose alpha is the coverage of a shape, given as a signed distance in
// pixels (negative inside), with a one-pixel soft edge.
engine::SpritePtr draw(int size, const char* name, const std::function<float(float, float)>& distance,
                       engine::Vec4 border = {0, 0, 0, 0}) {
  engine::ImageData image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size) * 4, 255)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      image.rgba[static_cast<std::size_t>(y * size + x) * 4 + 3] = static_cast<std::uint8_t>(coverage * 255 + 0.5f);
    }
  }
  return engine::Sprite::fromTexture(engine::Texture::create(std::move(image), name), name, {0.5f, 0.5f}, 100, border);
}

float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

engine::SpritePtr roundedPanel() {
  static const engine::SpritePtr sprite = draw(96, "card-panel", [](float x, float y) {
    constexpr float kRadius = 40, kHalf = 48;
    const float qx = std::max(std::abs(x - kHalf) - (kHalf - kRadius), 0.0f);
    const float qy = std::max(std::abs(y - kHalf) - (kHalf - kRadius), 0.0f);
    return std::hypot(qx, qy) - kRadius;
  }, {44, 44, 44, 44});
  return sprite;
}

engine::SpritePtr ring() {
  static const engine::SpritePtr sprite = draw(160, "card-ring", [](float x, float y) {
    return std::abs(std::hypot(x - 80, y - 80) - 68) - 10;
  });
  return sprite;
}

engine::SpritePtr playTriangle() {
  static const engine::SpritePtr sprite = draw(128, "card-play", [](float x, float y) {
    // A triangle pointing right: the largest of the distances to its three edge lines.
    const float ax = 36, ay = 20, bx = 36, by = 108, cx = 108, cy = 64;
    const auto side = [&](float x0, float y0, float x1, float y1) {
      const float nx = y0 - y1, ny = x1 - x0, length = std::hypot(nx, ny);
      return ((x - x0) * nx + (y - y0) * ny) / length;
    };
    return std::max({side(ax, ay, bx, by), side(bx, by, cx, cy), side(cx, cy, ax, ay)});
  });
  return sprite;
}

engine::SpritePtr cross() {
  static const engine::SpritePtr sprite = draw(96, "card-cross", [](float x, float y) {
    return std::min(segmentDistance(x, y, 24, 24, 72, 72), segmentDistance(x, y, 24, 72, 72, 24)) - 6;
  });
  return sprite;
}

engine::SpritePtr tick() {
  static const engine::SpritePtr sprite = draw(96, "card-tick", [](float x, float y) {
    // Rows count from the top here: the short stroke goes down to the corner, the long one up.
    return std::min(segmentDistance(x, y, 20, 50, 40, 70), segmentDistance(x, y, 40, 70, 78, 28)) - 6;
  });
  return sprite;
}

}  // namespace CardPictures
