/*
 * Holds a repeating texture, its offsets and its strength, and copies them into the material.
 * awake() attaches the material first, because the setters write parameters only to one that
 * exists.
 */
#include "src/effects/pattern.h"

#include <nlohmann/json.hpp>

void Pattern::awake() {
  attachMaterial("Pattern");
  resetTexture();
}

void Pattern::setTexture(engine::TexturePtr tex) {
  if (!tex) tex = engine::Texture::white();
  // The mode is set on the texture object itself, so it also holds for anything else drawing with
  // it.
  tex->wrap = engine::WrapMode::Repeat;
  MainTex2 = tex;
  if (const engine::MaterialPtr& m = material()) {
    m->setTexture("_MainTex2", tex);
    // The shader repeats the pattern at its own pixel size, which it learns from here.
    const auto w = static_cast<float>(std::max(tex->width(), 1)), h = static_cast<float>(std::max(tex->height(), 1));
    // A 64 x 32 texture sends (1/64, 1/32, 64, 32).
    m->setVector("_MainTex2_TexelSize", {1 / w, 1 / h, w, h});
    changed();
  }
}

void Pattern::resetTexture() {
  // The offsets are not reset; updateParams() below sends them again as they stand.
  Alpha = 1;
  gameObject()->setName(plainName);
  setTexture(engine::Texture::white());
  updateParams();
}

void Pattern::updateParams() {
  const engine::MaterialPtr& m = material();
  if (!m) return;
  m->setFloat("_OffsetY", OffsetY);
  m->setFloat("_OffsetX", OffsetX);
  m->setFloat("_Alpha", 1 - Alpha);
  changed();
}

void Pattern::dump(nlohmann::json& out) const {
  out["alpha"] = Alpha;
  out["pattern"] = MainTex2 ? MainTex2->name() : "";
  out["offset"] = {OffsetX, OffsetY};
}
