/*
 * Sends four corner colours to the material on the picture. create() attaches the material and
 * fills it through updateParams(), while both update methods fall back to create() when there is
 * none, so a failed attachment is tried again at the next update.
 */
#include "src/effects/four_gradient.h"

#include <nlohmann/json.hpp>

#include <string>

void FourGradient::create() {
  if (!attachMaterial("4Gradient")) return;
  // Set before updateParams(), which would otherwise call create() again.
  m = CanvasImage->material();
  updateParams();
}

// The colour's own alpha is dropped: Color2 goes out as (0.54, 0, 0, 0.55) at the default opacity.
engine::Color FourGradient::withOpacity(engine::Color input) const { return {input.r, input.g, input.b, opacity}; }

const engine::Color* FourGradient::corner(int i) const {
  switch (i) {
    case 1: return &Color1;
    case 2: return &Color2;
    case 3: return &Color3;
    case 4: return &Color4;
    default: return nullptr;
  }
}

void FourGradient::updateParams() {
  if (!m) {
    create();
    return;
  }
  for (int i = 1; i <= 4; ++i) m->setColor("_Color" + std::to_string(i), withOpacity(*corner(i)));
  changed();
}

void FourGradient::updateSingleParam(int i) {
  if (!m) {
    create();
    return;
  }
  const engine::Color* c = corner(i);
  // Indices outside 1 to 4 have no corner to read.
  if (!c) return;
  m->setColor("_Color" + std::to_string(i), withOpacity(*c));
  changed();
}

void FourGradient::onDestroy() {
  if (engine::Image* image = CanvasImage.get()) image->setMaterial(nullptr);
}

void FourGradient::dump(nlohmann::json& out) const {
  const auto colour = [](const engine::Color& c) { return nlohmann::json{c.r, c.g, c.b, c.a}; };
  out["colors"] = {colour(Color1), colour(Color2), colour(Color3), colour(Color4)};
  out["opacity"] = opacity;
}
