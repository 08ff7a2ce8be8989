#pragma once
// Colour ramp: the picture's brightness mapped onto a ramp from firstColor (dark, the ramp's
// bottom) to secondColor (light, its top), mixed over the original by opacity. Set the
// fields, then updateColors().

#include "engine/fx/material_effect.h"

namespace engine {

class RampEffect : public ComponentT<RampEffect, MaterialEffect> {
 public:
  static constexpr const char* kTypeName = "RampEffect";

  RampEffect();

  Color firstColor{0, 0, 1, 1};   // blue
  Color secondColor{1, 0, 0, 1};  // red
  float opacity = 1;

  // Writes the fields into the material.
  void updateColors();
  void dump(nlohmann::json& out) const override;
};

}  // namespace engine
