/*
 * Stores the look of a drawn element, requesting a redraw when it is set, and hit-tests points by
 * taking them back into the object's local rectangle. Setting an unchanged colour or tint requests
 * nothing.
 */
#include "engine/ui/graphic.h"

#include "engine/base/redraw.h"

#include <nlohmann/json.hpp>

namespace engine {

void Graphic::setColor(Color c) {
  if (color_ == c) return;
  color_ = c;
  Redraw::request();
}

void Graphic::setTintColor(Color c) {
  if (tint_ == c) return;
  tint_ = c;
  Redraw::request();
}

void Graphic::setMaterial(MaterialPtr m) {
  material_ = std::move(m);
  Redraw::request();
}

bool Graphic::raycast(Vec2 p) const {
  // Solve the 2D affine part of the world matrix for the local point (the plane z = 0).
  const Mat4 m = transform().worldMatrix();
  const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  const float det = a * d - b * c;
  if (std::abs(det) < 1e-6f) return false;  // seen edge-on
  const float px = p.x - m[3][0], py = p.y - m[3][1];
  // Inverse of the 2x2 part: at scale 2 and offset (100, 50), point (120, 70) gives px = py = 20,
  // det = 4 and local (10, 10).
  const Vec2 local{(d * px - b * py) / det, (-c * px + a * py) / det};
  return transform().rect().contains(local);
}

void Graphic::dump(nlohmann::json& out) const {
  out["color"] = {color_.r, color_.g, color_.b, color_.a};
  if (!raycastTarget_) out["raycastTarget"] = false;
  if (material_) out["material"] = material_->shader() ? material_->shader()->name() : "";
}

}  // namespace engine
