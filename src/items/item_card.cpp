/*
 * Draws an item button as a card with a fitted picture on it. The card's update() reads the tone
 * of the same small copy that the picture draws from, multiplies it by the lightness of the tint
 * and picks the card's colour. ItemPicture makes that copy on demand and keeps it until its sprite
 * changes.
 */
#include "src/items/item_card.h"

#include "engine/gfx/image_mesh.h"
#include "engine/gfx/texture.h"
#include "engine/gfx/thumbnail.h"

using namespace engine;

const Texture* ItemCard::mainTexture() const {
  return card && card->texture ? card->texture.get() : Texture::white().get();
}

void ItemCard::update() {
  const ItemPicture* picture = gameObject()->getComponent<ItemPicture>();
  if (!picture) return;
  // Without a picture the image draws a plain fill of its tint.
  const Color tint = picture->color();
  // The weights add up to 1, so a white tint leaves the tone as it is: tone 0.7 reaches the
  // default darkFrom of 0.62 and gives darkTone, while a half-grey tint makes it 0.35 and gives
  // lightTone.
  float lightness = 0.2126f * tint.r + 0.7152f * tint.g + 0.0722f * tint.b;
  if (const Sprite* sprite = picture->shownSprite().get(); sprite && sprite->texture) {
    const std::optional<float> tone = sprite->texture->tone();
    if (!tone) return;  // not decoded yet: keep the tone until it is
    lightness *= *tone;
  }
  const Color wanted = lightness >= darkFrom ? darkTone : lightTone;
  if (!(color() == wanted)) setColor(wanted);
}

void ItemCard::populateMesh(MeshOut& out, const Mat4& world, Color tint) const {
  ImageMeshInput in;
  in.sprite = card.get();
  in.rect = transform().rect();
  in.color = color() * tint;
  in.toTarget = world;
  if (card && card->hasBorder())
    buildSlicedMesh(in, out);
  else
    buildSimpleMesh(in, out);
}

const SpritePtr& ItemPicture::shownSprite() const {
  if (type() != Type::Simple) return sprite();
  // Both members start null, so a picture without a sprite returns null and makes no copy.
  if (shownFor_ != sprite()) {
    shownFor_ = sprite();
    shown_ = thumbnailOf(sprite(), kShownSide);
  }
  return shown_;
}

const Texture* ItemPicture::mainTexture() const {
  const SpritePtr& shown = shownSprite();
  return shown && shown->texture ? shown->texture.get() : Image::mainTexture();
}

void ItemPicture::populateMesh(MeshOut& out, const Mat4& world, Color tint) const {
  if (type() != Type::Simple) {
    Image::populateMesh(out, world, tint);
    return;
  }
  ImageMeshInput in;
  in.sprite = shownSprite().get();
  Rect r = transform().rect();
  // The inset is at most a quarter of the shorter side, so small buttons keep half of it: a 40 x
  // 40 rect gets a pad of 10, not 14, and draws 20 x 20.
  const float pad = std::min(inset, std::min(r.width, r.height) * 0.25f);
  r.x += pad;
  r.y += pad;
  r.width -= 2 * pad;
  r.height -= 2 * pad;
  in.rect = r;
  in.color = color() * tint;
  in.toTarget = world;
  in.preserveAspect = true;
  buildSimpleMesh(in, out);
}
