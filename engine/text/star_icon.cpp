/*
 * Draws a star into an RGBA picture by measuring, for each pixel centre, the signed distance to a
 * ten-cornered outline. That one distance decides both the soft edge in alpha and the blend from
 * rim colour to the vertical gradient. No state is kept between calls.
 */
#include "engine/text/star_icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

struct Point {
  float x, y;
};

float distanceToSegment(Point p, Point a, Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  // Clamping t to 0..1 keeps the nearest point on the segment instead of on its endless line. The
  // ends must differ, or the division is by zero.
  const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

// Even-odd test: counts the edges crossed by a ray running right from p. The first comparison also
// rules out horizontal edges, so the division below has a non-zero divisor.
bool inside(Point p, const std::array<Point, 10>& poly) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x) {
      in = !in;
    }
  }
  return in;
}

float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

ImageData makeStarIcon(int size) {
  ImageData image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0)};
  // A regular star: inner radius = outer radius x 0.382. Its box is centred a little low so
  // that the points' span (top point to the two lower points) sits in the middle.
  const float s = static_cast<float>(size);
  const float outer = s * 0.5f * 0.96f;
  const float inner = outer * 0.382f;
  // At size 100 the outer radius is 48 and the centre lies at y 54.56: the top point is at about
  // 6.6 and the lower points at about 93.4, leaving equal margins.
  const Point centre{s * 0.5f, s * 0.5f + outer * 0.095f};  // y grows downwards
  std::array<Point, 10> poly{};
  for (int i = 0; i < 10; ++i) {
    // Starts straight up and turns 36 degrees per corner, with even corners on the outer radius
    // and odd ones on the inner.
    const float angle = -std::numbers::pi_v<float> / 2.0f + static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
    const float r = i % 2 == 0 ? outer : inner;
    poly[static_cast<std::size_t>(i)] = {centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)};
  }
  const float rim = std::max(1.0f, s * 0.045f);
  const std::array<float, 3> top{255, 226, 110}, bottom{247, 170, 28}, edge{196, 118, 12};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Point p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      float d = 1e9f;
      for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) d = std::min(d, distanceToSegment(p, poly[j], poly[i]));
      const float signedDistance = inside(p, poly) ? d : -d;  // positive inside
      // A pixel centre exactly on the outline gets 0.5, so alpha 128; the ramp is 1.5 pixels wide.
      const float coverage = smoothstep(-0.75f, 0.75f, signedDistance);
      const float g = std::clamp((p.y - (centre.y - outer)) / (outer * 1.8f), 0.0f, 1.0f);
      // Transparent pixels keep the rim colour, so filtering never darkens the edge.
      const float rimMix = 1.0f - smoothstep(rim - 0.75f, rim + 0.75f, signedDistance);
      std::uint8_t* px = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
      for (int c = 0; c < 3; ++c) {
        const float fill = top[static_cast<std::size_t>(c)] + (bottom[static_cast<std::size_t>(c)] - top[static_cast<std::size_t>(c)]) * g;
        const float v = fill + (edge[static_cast<std::size_t>(c)] - fill) * rimMix;
        px[c] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
      }
      px[3] = static_cast<std::uint8_t>(coverage * 255.0f + 0.5f);
    }
  }
  return image;
}

}  // namespace engine
