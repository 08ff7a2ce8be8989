#pragma once
// ColorFX: the main camera's colour filter (a sepia-style toning with `color`, mixed over
// the picture by `Amount`). When first enabled it takes the grey (0.4, 0.4, 0.4) and switches
// itself off where full-screen image effects are not supported. Its material is made from
// the shader "SepiaFX" on first use and destroyed as soon as the component is disabled.

#include "engine/ui/camera.h"

class ColorFX : public engine::ComponentT<ColorFX, engine::CameraEffect> {
 public:
  static constexpr const char* kTypeName = "ColorFX";

  float Amount = 1;
  engine::Color color{0.4f, 0.4f, 0.4f, 1};

  // Created on first use, with the fields written into it.
  const engine::MaterialPtr& material();
  // "_EffectAmount" = Amount, "_r", "_g", "_b" = the components of color.
  void updateColor();

  bool postPass(engine::PostPass& out) const override;
  void dump(nlohmann::json& out) const override;

 protected:
  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void writeParameters();
  engine::MaterialPtr curMaterial;
};
