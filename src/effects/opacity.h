#pragma once
// opacity: turns the picture on its object into a shaded bar. When first enabled it gives
// the picture CreateRamp((0.3, 0.3, 0.3, 1), transparent), makes it as wide as its parent
// (its height stays) and removes itself.

#include "engine/gfx/sprite.h"
#include "engine/scene/game_object.h"

class opacity : public engine::ComponentT<opacity> {
 public:
  static constexpr const char* kTypeName = "opacity";
  static constexpr int kRampSize = 256;
  static constexpr float kRampPixelsPerUnit = 233;

  // A 256 x 256 picture with point filtering whose column x (0 to 255, left to right) is
  // two + (one - two) · x / 255 in every row; the whole texture, pivot (0, 1), 233 pixels
  // per unit.
  static engine::SpritePtr CreateRamp(engine::Color one, engine::Color two);

 protected:
  void start() override;
};
