#pragma once
// FourGradient: a four-corner colour gradient over a picture (the bangs, and item buttons).
// At creation the picture on this object gets a material of the shader "4Gradient"; every
// corner colour is sent with `opacity` as its alpha. When the component is destroyed the
// picture's material is cleared.

#include "src/effects/picture_effect.h"

class FourGradient : public engine::ComponentT<FourGradient, PictureEffect> {
 public:
  static constexpr const char* kTypeName = "FourGradient";

  engine::Color Color1{0, 0, 0, 1};            // top left
  engine::Color Color2{0.54f, 0, 0, 1};        // top right
  engine::Color Color3{1, 0.54f, 0.68f, 1};    // bottom left
  engine::Color Color4{0.69f, 0.91f, 1, 1};    // bottom right
  float opacity = 0.55f;
  // The material the picture draws with.
  engine::MaterialPtr m;

  // "_Color1" to "_Color4" = withOpacity of the four colours (the creation step instead when
  // there is no material yet).
  void updateParams();
  // Only "_Color" + i for i from 1 to 4; any other i changes nothing.
  void updateSingleParam(int i);
  // (input.r, input.g, input.b, opacity).
  engine::Color withOpacity(engine::Color input) const;
  void dump(nlohmann::json& out) const override;

 protected:
  void awake() override { create(); }
  void onDestroy() override;

 private:
  void create();
  const engine::Color* corner(int i) const;
};
