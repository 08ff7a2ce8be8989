/*
 * Maps points and rectangles between the screen and local spaces by inverting the two-dimensional
 * part of a world matrix. screenToLocal does the inversion and the other functions build on it,
 * each with its own answer when there is no inverse.
 */
#include "engine/ui/detail/rect_math.h"

#include "engine/scene/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

std::optional<Vec2> screenToLocal(const RectTransform& transform, Vec2 p) {
  // Solve the 2D affine part of the world matrix (the plane z = 0 projected by dropping z).
  const Mat4 m = transform.worldMatrix();
  const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  // Cramer's rule: at scale 2 and offset (10, 0), the screen point (30, 8) gives the local point
  // (10, 4).
  const float det = a * d - b * c;
  if (std::abs(det) < 1e-6f) return std::nullopt;
  const float px = p.x - m[3][0], py = p.y - m[3][1];
  return Vec2{(d * px - b * py) / det, (-c * px + a * py) / det};
}

bool containsScreenPoint(const RectTransform& transform, Vec2 p) {
  const auto local = screenToLocal(transform, p);
  return local && transform.rect().contains(*local);
}

Vec2 localToLocal(const RectTransform& from, Vec2 point, const RectTransform& space) {
  const Vec4 world = from.worldMatrix() * Vec4(point, 0.0f, 1.0f);
  // Without an inverse the result is the origin, which callers cannot tell from a real hit there.
  return screenToLocal(space, Vec2(world)).value_or(Vec2(0.0f));
}

Rect boundsInSpace(const RectTransform& of, const RectTransform& space) {
  const Rect r = of.rect();
  // Takes all four corners because rotation can make any of them the extreme: a square of side 100
  // turned by 45 degrees has bounds about 141 wide.
  const Vec2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  Vec2 lo(1e30f), hi(-1e30f);
  for (const Vec2& c : corners) {
    const Vec2 p = localToLocal(of, c, space);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine::detail
