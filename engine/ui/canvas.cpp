/*
 * Works out how many pixels a canvas unit covers and places the root frame with that scale.
 * layout() runs on awake and can be called again for another screen size.
 */
#include "engine/ui/canvas.h"

#include "engine/scene/screen.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

float Canvas::scaleFactorFor(int w, int h) const {
  // The smaller ratio makes both sides fit.
  if (scaleMode == ScaleMode::Letterbox)
    return std::min(static_cast<float>(w) / referenceResolution.x, static_cast<float>(h) / referenceResolution.y);
  // Blending logarithms gives a geometric mean: ratios 2 and 1 at 0.5 yield about 1.41, not 1.5.
  const float logW = std::log2(static_cast<float>(w) / referenceResolution.x);
  const float logH = std::log2(static_cast<float>(h) / referenceResolution.y);
  return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

float Canvas::scaleFactor() const { return scaleFactorFor(Screen::width(), Screen::height()); }

void Canvas::layout(int w, int h) {
  const float s = scaleFactorFor(w, h);
  // The origin goes to the screen's centre, which matches the centred pivot set below.
  Mat4 world = glm::translate(Mat4(1.0f), Vec3(w * 0.5f, h * 0.5f, 0.0f));
  world = glm::scale(world, Vec3(s, s, 1.0f));
  transform().setPivot({0.5f, 0.5f});
  const Vec2 size = scaleMode == ScaleMode::Letterbox ? referenceResolution
                                                      : Vec2(static_cast<float>(w) / s, static_cast<float>(h) / s);
  transform().setRootFrame(world, size);
}

void Canvas::awake() { layout(Screen::width(), Screen::height()); }

void Canvas::dump(nlohmann::json& out) const {
  out["sortingOrder"] = sortingOrder;
  if (!raycasting) out["raycasting"] = false;
  if (overEffects) out["overEffects"] = true;
  if (scaleMode == ScaleMode::Letterbox) out["scaleMode"] = "letterbox";
}

}  // namespace engine
