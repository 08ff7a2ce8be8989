/*
 * Holds one material per component, hands it to the camera and requests redraws when the effect is
 * switched or, while active, changed.
 */
#include "engine/fx/material_effect.h"

#include "engine/base/redraw.h"

namespace engine {

MaterialEffect::MaterialEffect(ShaderPtr shader) : material_(Material::create(std::move(shader))) {}

// Sharing the pointer instead would let one copy's settings alter the other's picture.
MaterialEffect::MaterialEffect(const MaterialEffect& other)
    : CameraEffect(other), material_(std::make_shared<Material>(*other.material_)) {}

bool MaterialEffect::postPass(PostPass& out) const {
  out.material = material_;
  return true;
}

void MaterialEffect::changed() {
  if (isActiveAndEnabled()) Redraw::request();
}

void MaterialEffect::onEnable() { Redraw::request(); }
void MaterialEffect::onDisable() { Redraw::request(); }

}  // namespace engine
