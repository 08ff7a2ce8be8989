#pragma once
// Bloom: the bright parts of the picture glow. radius spreads the glow (1 reaches a percent
// of the picture's height, 7 seven percent), intensity scales it (0 to about 0.3). Set the
// fields, then updateParam().

#include "engine/fx/material_effect.h"

namespace engine {

class BloomEffect : public ComponentT<BloomEffect, MaterialEffect> {
 public:
  static constexpr const char* kTypeName = "BloomEffect";

  BloomEffect();

  float radius = 4;
  float intensity = 0.15f;

  // Writes the fields into the material.
  void updateParam();
  void dump(nlohmann::json& out) const override;
};

}  // namespace engine
