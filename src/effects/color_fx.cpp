/*
 * Supplies the camera with a toning material that lives from enabling to disabling. The fields
 * reach the shader only when the material is created or updateColor() runs, so a change to Amount
 * or color needs that call. Each change of state also requests a redraw.
 */
#include "src/effects/color_fx.h"

#include "engine/base/log.h"
#include "engine/base/redraw.h"
#include "engine/fx/image_effects.h"
#include "src/effects/effect_shaders.h"

#include <nlohmann/json.hpp>

const engine::MaterialPtr& ColorFX::material() {
  if (!curMaterial) {
    EffectShaders::define();
    curMaterial = engine::Material::create(engine::Shader::find("SepiaFX"));
    writeParameters();
  }
  return curMaterial;
}

void ColorFX::writeParameters() {
  curMaterial->setFloat("_EffectAmount", Amount);
  curMaterial->setFloat("_r", color.r);
  curMaterial->setFloat("_g", color.g);
  curMaterial->setFloat("_b", color.b);
}

void ColorFX::updateColor() {
  // Called for its effect: writeParameters() uses curMaterial unchecked, so it must exist first.
  material();
  writeParameters();
  engine::Redraw::request();
}

void ColorFX::start() {
  color = {0.4f, 0.4f, 0.4f, 1};
  if (!engine::ImageEffects::supported()) {
    engine::log::info("full-screen image effects are off on this device; the colour filter switches itself off");
    setEnabled(false);
    return;
  }
  updateColor();
}

void ColorFX::onEnable() {
  material();
  engine::Redraw::request();
}

void ColorFX::onDisable() {
  curMaterial.reset();
  engine::Redraw::request();
}

bool ColorFX::postPass(engine::PostPass& out) const {
  // Without a material the camera gets no pass from this component.
  if (!curMaterial) return false;
  out.material = curMaterial;
  return true;
}

void ColorFX::dump(nlohmann::json& out) const {
  out["amount"] = Amount;
  out["color"] = {color.r, color.g, color.b, color.a};
}
