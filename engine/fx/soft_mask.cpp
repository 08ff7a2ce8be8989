/*
 * Makes, for a child graphic, a copy of its material that also samples the mask. childMaterial()
 * finds the mask's uv rectangle, then folds the inverse of this object's world matrix and the
 * mapping into that rectangle into two rows, one for u and one for v. The rows hold the transform
 * of the moment of the call, so a copy made before this object moved no longer fits.
 */
#include "engine/fx/soft_mask.h"

#include "engine/base/redraw.h"
#include "engine/fx/detail/soft_mask_shader.h"
#include "engine/ui/image.h"

#include <cmath>

namespace engine {

MaterialPtr SoftMask::childMaterial(const Graphic& child) const {
  const MaterialPtr& own = child.material() ? child.material() : Material::uiDefault();
  ShaderPtr shader = detail::softMaskedShader(own->shader());
  if (!shader) return nullptr;

  const Sprite* sprite = maskSprite.get();
  if (!sprite)
    if (const Image* image = getComponent<Image>()) sprite = image->sprite().get();
  TexturePtr texture = sprite && sprite->texture ? sprite->texture : Texture::white();
  Vec4 uvRect{0, 0, 1, 1};
  // A texture without size would divide by zero below, so it keeps the full 0..1 range.
  if (sprite && sprite->texture && texture->width() > 0 && texture->height() > 0) {
    const auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    uvRect = {sprite->rect.x / w, sprite->rect.y / h, (sprite->rect.x + sprite->rect.width) / w,
              (sprite->rect.y + sprite->rect.height) / h};
  }

  // Screen pixel -> this object's local point (the inverse of its world matrix in the plane
  // z = 0) -> the place in its rectangle -> the sprite's uv.
  const Mat4 m = transform().worldMatrix();
  const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1], tx = m[3][0], ty = m[3][1];
  const float det = a * d - b * c;
  const Rect r = transform().rect();
  Vec4 rowU(0.0f), rowV(0.0f);
  if (std::abs(det) > 1e-6f && r.width > 0 && r.height > 0) {
    // Each row is used as u = x * row.x + y * row.y + row.z. Unrotated at tx = 200, with r.x =
    // -50, a width of 100 and uv from 0 to 0.5, su is 0.005 and row.z is 0.25 - 1 = -0.75: pixel
    // 150 gives u = 0 and pixel 250 gives 0.5.
    const float su = (uvRect.z - uvRect.x) / r.width, sv = (uvRect.w - uvRect.y) / r.height;
    rowU = {su * d / det, -su * b / det, uvRect.x - su * r.x + su * (b * ty - d * tx) / det, 0};
    rowV = {-sv * c / det, sv * a / det, uvRect.y - sv * r.y + sv * (c * tx - a * ty) / det, 0};
  } else {
    // Seen edge-on or without area: nothing of the mask shows, so nothing below it does.
    rowU = {0, 0, -1, 0};
    rowV = {0, 0, -1, 0};
  }

  // The copy keeps the child's own parameters, and `own`, which may be the UI default, stays
  // unmasked.
  auto masked = std::make_shared<Material>(*own);
  masked->setShader(std::move(shader));
  masked->setTexture("_SoftMaskTex", std::move(texture));
  masked->setVector("_SoftMaskU", rowU);
  masked->setVector("_SoftMaskV", rowV);
  masked->setVector("_SoftMaskRect", uvRect);
  return masked;
}

void SoftMask::onEnable() { Redraw::request(); }
void SoftMask::onDisable() { Redraw::request(); }

}  // namespace engine
