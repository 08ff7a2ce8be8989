#pragma once
// Pattern: a repeating picture laid over a patterned picture (usually the clothes). At
// creation it gives the picture a material of the shader "Pattern" and resets to the plain
// white pattern.

#include "engine/gfx/texture.h"
#include "src/effects/picture_effect.h"

#include <string>

class Pattern : public engine::ComponentT<Pattern, PictureEffect> {
 public:
  static constexpr const char* kTypeName = "Pattern";

  float Alpha = 1;  // pattern strength; the shader takes 1 - Alpha
  engine::TexturePtr MainTex2;  // the pattern, repeated
  float OffsetX = 0, OffsetY = 0;  // in repeats
  // The name the object takes without a pattern (a loaded pattern names it with its path).
  std::string plainName = "cloth";

  // Stores the texture (the plain white one for nullptr), makes it repeat and hands it to
  // the material as "_MainTex2".
  void setTexture(engine::TexturePtr tex);
  const engine::TexturePtr& getTexture() const { return MainTex2; }
  // Strength 1, the object named plainName, the plain white pattern, parameters written.
  void resetTexture();
  // "_OffsetY" = OffsetY, "_OffsetX" = OffsetX, "_Alpha" = 1 - Alpha.
  void updateParams();
  void dump(nlohmann::json& out) const override;

 protected:
  void awake() override;
};
