/*
 * Hands the two colours and the opacity to the threshold shader and writes them to JSON. The
 * constructor pushes the defaults once; after that a changed field has no effect on the material
 * until updateColor() runs.
 */
#include "engine/fx/threshold_effect.h"

#include "engine/fx/detail/effect_shaders.h"

#include <nlohmann/json.hpp>

namespace engine {

ThresholdEffect::ThresholdEffect() : ComponentT(detail::thresholdShader()) { updateColor(); }

void ThresholdEffect::updateColor() {
  material()->setColor("_DarkColor", color0);
  material()->setColor("_LightColor", color1);
  material()->setFloat("_Opacity", opacity);
  changed();
}

void ThresholdEffect::dump(nlohmann::json& out) const {
  out["color0"] = {color0.r, color0.g, color0.b, color0.a};
  out["color1"] = {color1.r, color1.g, color1.b, color1.a};
  out["opacity"] = opacity;
}

}  // namespace engine
