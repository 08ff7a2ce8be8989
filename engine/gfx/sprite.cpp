/*
 * Builds a sprite that spans its whole texture, with the given pivot, scale and border.
 */
#include "engine/gfx/sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::fromTexture(TexturePtr texture, std::string name, Vec2 pivot,
                                            float pixelsPerUnit, Vec4 border) {
  auto sprite = std::make_shared<Sprite>();
  // The size is read before the move below empties the pointer; without a texture, rect keeps its
  // default.
  if (texture) {
    sprite->rect = {0, 0, static_cast<float>(texture->width()),
                    static_cast<float>(texture->height())};
  }
  sprite->texture = std::move(texture);
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = pixelsPerUnit;
  sprite->border = border;
  sprite->name = std::move(name);
  return sprite;
}

}  // namespace engine
