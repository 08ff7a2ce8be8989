#pragma once
// ColorChanger: gives an interface element the menu's theme colour (the stored integers
// "themeR", "themeG", "themeB", 0 to 255) when first enabled: a picture is tinted with it at
// alpha 0.6, a text label takes it opaque.

#include "engine/scene/game_object.h"

class ColorChanger : public engine::ComponentT<ColorChanger> {
 public:
  static constexpr const char* kTypeName = "ColorChanger";
  static constexpr float kPictureAlpha = 0.6f;

 protected:
  void start() override;
};
