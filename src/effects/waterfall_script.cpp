/*
 * Finds or draws a falling-water texture and feeds it, with the component's fields, to the
 * material of its picture. awake() attaches the material, then sets the texture and then the
 * parameters; without a material it stops at once and MainTex2 stays unset.
 */
#include "src/effects/waterfall_script.h"

#include "engine/io/resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Soft vertical streaks of varying width and brightness with a few brighter drops, seamless
// when repeated in both directions.
engine::TexturePtr drawStreaks() {
  constexpr int kWidth = 128, kHeight = 256;
  engine::ImageData image{kWidth, kHeight, std::vector<std::uint8_t>(kWidth * kHeight * 4, 255)};
  constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
  for (int y = 0; y < kHeight; ++y) {
    const float v = static_cast<float>(y) / kHeight;
    for (int x = 0; x < kWidth; ++x) {
      const float u = static_cast<float>(x) / kWidth;
      // Whole numbers of periods across the texture keep both edges seamless.
      const float streaks = 0.5f + 0.22f * std::sin(kTwoPi * (7 * u + 0.3f * std::sin(kTwoPi * v))) +
                            0.16f * std::sin(kTwoPi * (13 * u + 0.11f)) + 0.12f * std::sin(kTwoPi * (3 * u + 2 * v));
      // Negative products are cut to 0, and the eighth power leaves only the peaks: 0.5 shrinks to
      // about 0.004 while 1 stays 1.
      const float drops = std::pow(std::max(0.0f, std::sin(kTwoPi * (5 * u)) * std::sin(kTwoPi * (4 * v + u))), 8.0f);
      // The streak amplitudes 0.22, 0.16 and 0.12 add up to 0.5, so streaks alone stay within 0 to
      // 1; a drop can exceed that, as in 0.8 + 0.5 = 1.3, and is cut to 1.
      const float value = std::clamp(streaks + 0.5f * drops, 0.0f, 1.0f);
      const auto byte = static_cast<std::uint8_t>(value * 255 + 0.5f);
      std::uint8_t* p = &image.rgba[static_cast<std::size_t>(y * kWidth + x) * 4];
      // The fourth byte keeps the 255 the buffer was filled with, so the texture is opaque.
      p[0] = p[1] = p[2] = byte;
    }
  }
  return engine::Texture::create(std::move(image), "WaterfallTexture");
}

}  // namespace

engine::TexturePtr WaterfallScript::builtinTexture() {
  if (engine::SpritePtr sprite = engine::Resources::load(kTextureFolder, kTextureName); sprite && sprite->texture)
    return sprite->texture;
  // Drawn on the first call that finds no library picture, then shared by later ones.
  static const engine::TexturePtr drawn = drawStreaks();
  return drawn;
}

void WaterfallScript::awake() {
  if (!attachMaterial(shader)) return;
  if (engine::TexturePtr texture = builtinTexture()) {
    texture->wrap = engine::WrapMode::Repeat;
    MainTex2 = texture;
    material()->setTexture("_MainTex2", texture);
  }
  updateParams();
}

void WaterfallScript::updateParams() {
  const engine::MaterialPtr& m = material();
  if (!m) return;
  m->setFloat("_Alpha", Alpha);
  m->setFloat("_Distortion", Liquid);
  m->setFloat("_Speed", Speed);
  m->setFloat("EValue", EValue);
  m->setFloat("TValue", TValue);
  m->setFloat("Light", Light);
  m->setColor("Lightcolor", LightColor);
  changed();
}

void WaterfallScript::dump(nlohmann::json& out) const {
  out["alpha"] = Alpha;
  out["lightColor"] = {LightColor.r, LightColor.g, LightColor.b, LightColor.a};
}
