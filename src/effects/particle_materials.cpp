/*
 * Makes each material on its first request; later calls return that same one, so a change reaches
 * every user.
 */
#include "src/effects/particle_materials.h"

namespace ParticleMaterials {

const engine::MaterialPtr& Star() {
  static const engine::MaterialPtr material = engine::Material::create(engine::Shader::uiAdditive());
  return material;
}

const engine::MaterialPtr& Hart() {
  static const engine::MaterialPtr material = engine::Material::create(nullptr);
  return material;
}

}  // namespace ParticleMaterials
