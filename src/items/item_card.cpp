#include "src/items/item_card.h"

#include "engine/gfx/image_mesh.h"
#include "engine/gfx/texture.h"

using namespace engine;

const Texture* ItemCard::mainTexture() const {
  return card && card->texture ? card->texture.get() : Texture::white().get();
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

void ItemPicture::populateMesh(MeshOut& out, const Mat4& world, Color tint) const {
  if (type() != Type::Simple) {
    Image::populateMesh(out, world, tint);
    return;
  }
  ImageMeshInput in;
  in.sprite = sprite().get();
  Rect r = transform().rect();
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
