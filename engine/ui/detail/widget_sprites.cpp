#include "engine/ui/detail/widget_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::detail {
namespace {

// A white picture whose alpha is the coverage of the shape whose signed distance (in
// pixels, negative inside) `distance` gives at a pixel centre.
SpritePtr shape(int w, int h, const char* name, const std::function<float(float, float)>& distance,
                Vec4 border = {0, 0, 0, 0}) {
  ImageData img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      img.rgba[static_cast<std::size_t>((y * w + x) * 4 + 3)] = static_cast<std::uint8_t>(coverage * 255.0f + 0.5f);
    }
  auto texture = Texture::create(std::move(img), name);
  return Sprite::fromTexture(texture, name, {0.5f, 0.5f}, 100.0f, border);
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

}  // namespace

const SpritePtr& roundedSprite() {
  static const SpritePtr s = shape(
      64, 64, "ui_rounded",
      [](float x, float y) {
        constexpr float r = 20.0f, half = 32.0f;
        const float qx = std::abs(x - half) - (half - r), qy = std::abs(y - half) - (half - r);
        return glm::length(Vec2(std::max(qx, 0.0f), std::max(qy, 0.0f))) + std::min(std::max(qx, qy), 0.0f) - r;
      },
      {24, 24, 24, 24});
  return s;
}

const SpritePtr& knobSprite() {
  static const SpritePtr s = shape(96, 96, "ui_knob", [](float x, float y) {
    return glm::length(Vec2(x - 48.0f, y - 48.0f)) - 46.0f;
  });
  return s;
}

const SpritePtr& checkSprite() {
  static const SpritePtr s = shape(96, 96, "ui_check", [](float x, float y) {
    // Picture rows run from the top: b is the low corner of the mark.
    const Vec2 p{x, y};
    const Vec2 a{20, 48}, b{40, 68}, c{78, 26};
    return std::min(segmentDistance(p, a, b), segmentDistance(p, b, c)) - 7.0f;
  });
  return s;
}

const SpritePtr& arrowSprite() {
  static const SpritePtr s = shape(64, 64, "ui_arrow", [](float x, float y) {
    // A triangle pointing down (picture rows run from the top): the largest of the three
    // edges' signed distances, with normals pointing out.
    const Vec2 p{x, y};
    const Vec2 v[3] = {{8, 18}, {56, 18}, {32, 48}};
    const Vec2 centre = (v[0] + v[1] + v[2]) / 3.0f;
    float d = -1e9f;
    for (int i = 0; i < 3; ++i) {
      const Vec2 a = v[i], b = v[(i + 1) % 3];
      Vec2 n = glm::normalize(Vec2(b.y - a.y, a.x - b.x));
      if (glm::dot(centre - a, n) > 0) n = -n;
      d = std::max(d, glm::dot(p - a, n));
    }
    return d;
  });
  return s;
}

}  // namespace engine::detail
