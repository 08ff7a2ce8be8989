/*
 * Gives a picture its own material and keeps frames coming while an effect is on. A derived class
 * calls attachMaterial() first, then writes its parameters through material() and ends with
 * changed(), which requests the redraw.
 */
#include "src/effects/picture_effect.h"

#include "engine/base/log.h"
#include "src/effects/effect_shaders.h"

// A copy makes its own material when it is created; it does not share the original's.
PictureEffect::PictureEffect(const PictureEffect& other) : engine::Component(other), CanvasImage(other.CanvasImage) {}

void PictureEffect::remapReferences(const engine::ObjectRemap& remap) { remap.remap(CanvasImage); }

bool PictureEffect::attachMaterial(const std::string& shaderName) {
  if (!CanvasImage) CanvasImage = getComponent<engine::Image>();
  engine::Image* image = CanvasImage.get();
  if (!image) {
    engine::log::warn("{} on \"{}\" has no picture to draw with", typeName(), gameObject()->name());
    return false;
  }
  EffectShaders::define();
  engine::ShaderPtr shader = engine::Shader::find(shaderName);
  if (!shader) {
    engine::log::warn("{} on \"{}\": there is no shader named \"{}\"", typeName(), gameObject()->name(), shaderName);
    return false;
  }
  // Reached only with both a picture and a shader; after an early return material_ is untouched,
  // which is why derived classes test it for null.
  material_ = engine::Material::create(std::move(shader));
  image->setMaterial(material_);
  return true;
}

void PictureEffect::changed() const { engine::Redraw::request(); }

void PictureEffect::setAnimating(bool on) {
  // Turning it on twice keeps the one token, and turning it off twice does nothing.
  if (on && !animating_) animating_.emplace();
  if (!on && animating_) {
    animating_.reset();
    engine::Redraw::request();
  }
}
