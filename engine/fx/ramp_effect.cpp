/*
 * Feeds the two ramp colours and the opacity to the shader and writes the same fields to JSON. An
 * edited field reaches the material only through updateColors(), which the constructor calls once
 * so that the defaults are in place.
 */
#include "engine/fx/ramp_effect.h"

#include "engine/fx/detail/effect_shaders.h"

#include <nlohmann/json.hpp>

namespace engine {

RampEffect::RampEffect() : ComponentT(detail::rampShader()) { updateColors(); }

void RampEffect::updateColors() {
  material()->setColor("_FirstColor", firstColor);
  material()->setColor("_SecondColor", secondColor);
  material()->setFloat("_Opacity", opacity);
  changed();
}

void RampEffect::dump(nlohmann::json& out) const {
  out["firstColor"] = {firstColor.r, firstColor.g, firstColor.b, firstColor.a};
  out["secondColor"] = {secondColor.r, secondColor.g, secondColor.b, secondColor.a};
  out["opacity"] = opacity;
}

}  // namespace engine
