#pragma once
// Threshold: the picture in two colours, color0 where it is dark and color1 where it is
// light, mixed over the original by opacity. Set the fields, then updateColor().

#include "engine/fx/material_effect.h"

namespace engine {

class ThresholdEffect : public ComponentT<ThresholdEffect, MaterialEffect> {
 public:
  static constexpr const char* kTypeName = "ThresholdEffect";

  ThresholdEffect();

  Color color0 = Color::black();  // dark
  Color color1 = Color::white();  // light
  float opacity = 1;              // 0 shows the original picture

  // Writes the fields into the material.
  void updateColor();
  void dump(nlohmann::json& out) const override;
};

}  // namespace engine
