#pragma once
// WaterfallScript: water falling down the "wf" picture. At creation it gives its picture a
// material of the shader named `shader` and the built-in falling-water texture
// ("WaterfallTexture", repeating) as "_MainTex2"; updateParams() writes the fields into the
// material. While enabled the water falls, so every frame is drawn.

#include "engine/gfx/texture.h"
#include "src/effects/picture_effect.h"

class WaterfallScript : public engine::ComponentT<WaterfallScript, PictureEffect> {
 public:
  static constexpr const char* kTypeName = "WaterfallScript";
  // Where the picture library keeps the texture: resources/pictures/<folder>/<name>.png.
  static constexpr const char* kTextureFolder = "textures";
  static constexpr const char* kTextureName = "WaterfallTexture";

  std::string shader = "WaterfallScript";
  float Alpha = 1;  // opacity, sent as it is
  engine::TexturePtr MainTex2;  // the falling-water texture
  float Liquid = 0;  // distortion
  float Speed = -0.2f;
  float EValue = -0.46f;
  float TValue = -0.38f;
  engine::Color LightColor{0.2f, 0.5f, 1.0f, 1.0f};
  float Light = -0.62f;

  // "_Alpha" = Alpha, "_Distortion" = Liquid, "_Speed" = Speed, "EValue", "TValue", "Light"
  // and the colour "Lightcolor" = LightColor.
  void updateParams();
  void dump(nlohmann::json& out) const override;

  // The built-in falling-water texture: the picture library's when it has one, else streaks
  // drawn here (so the waterfall never falls without water).
  static engine::TexturePtr builtinTexture();

 protected:
  void awake() override;
  void onEnable() override { setAnimating(true); }
  void onDisable() override { setAnimating(false); }
};
