#pragma once
// A sprite: a rectangle of a texture with a pivot, pixels per unit and a nine-slice border.

#include "engine/base/math.h"
#include "engine/gfx/texture.h"

#include <memory>
#include <string>

namespace engine {

struct Sprite {
  TexturePtr texture;
  Rect rect;                 // in texture pixels, origin at the texture's bottom left
  Vec2 pivot{0.5f, 0.5f};    // normalised within rect
  float pixelsPerUnit = 100.0f;
  Vec4 border{0, 0, 0, 0};   // nine-slice border in pixels: left, bottom, right, top
  std::string name;

  // A sprite covering the whole texture.
  static std::shared_ptr<Sprite> fromTexture(TexturePtr texture, std::string name,
                                             Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                             Vec4 border = {0, 0, 0, 0});
  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
