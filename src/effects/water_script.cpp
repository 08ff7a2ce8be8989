/*
 * Copies the water's fields into the shader parameters of its material. This happens once at
 * creation, if the material could be made; a field changed later reaches the shader only through
 * another updateParams().
 */
#include "src/effects/water_script.h"

#include <nlohmann/json.hpp>

void WaterScript::awake() {
  if (attachMaterial(shader)) updateParams();
}

void WaterScript::updateParams() {
  const engine::MaterialPtr& m = material();
  if (!m) return;
  m->setFloat("_Alpha", 1 - Alpha);
  m->setFloat("_Distortion", Heat);
  m->setFloat("_Speed", Speed);
  m->setFloat("EValue", EValue);
  m->setFloat("Light", Light);
  changed();
}

void WaterScript::dump(nlohmann::json& out) const {
  out["alpha"] = Alpha;
  out["heat"] = Heat;
  out["speed"] = Speed;
}
