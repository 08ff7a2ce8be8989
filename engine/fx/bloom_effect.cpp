/*
 * Copies the bloom settings into the material's uniforms. The constructor does this once, so the
 * defaults apply at the start; later field changes take effect through updateParam().
 */
#include "engine/fx/bloom_effect.h"

#include "engine/fx/detail/effect_shaders.h"

#include <nlohmann/json.hpp>

namespace engine {

BloomEffect::BloomEffect() : ComponentT(detail::bloomShader()) { updateParam(); }

void BloomEffect::updateParam() {
  material()->setFloat("_Radius", radius);
  material()->setFloat("_Intensity", intensity);
  changed();
}

void BloomEffect::dump(nlohmann::json& out) const {
  out["radius"] = radius;
  out["intensity"] = intensity;
}

}  // namespace engine
