#pragma once
// WaterScript: animated water on the "wd" picture over the background. At creation it gives
// its picture a material of the shader named `shader`; updateParams() writes the fields into
// it. While enabled the water moves, so every frame is drawn.

#include "src/effects/picture_effect.h"

class WaterScript : public engine::ComponentT<WaterScript, PictureEffect> {
 public:
  static constexpr const char* kTypeName = "WaterScript";

  std::string shader = "WaterScript";
  float Alpha = 0.57f;  // opacity; the shader takes its transparency 1 - Alpha
  float Heat = 0.2f;    // distortion
  float Speed = 0.46f;  // flow speed
  float EValue = 0.393f;
  float Light = 0.97f;  // brightness

  // "_Alpha" = 1 - Alpha, "_Distortion" = Heat, "_Speed" = Speed, "EValue", "Light".
  void updateParams();
  void dump(nlohmann::json& out) const override;

 protected:
  void awake() override;
  void onEnable() override { setAnimating(true); }
  void onDisable() override { setAnimating(false); }
};
