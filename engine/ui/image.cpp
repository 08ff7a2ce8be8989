/*
 * Turns a sprite and its drawing settings into mesh geometry. Setters store a value and request a
 * redraw only when it differs from the current one, and populateMesh reads the stored state afresh
 * on each call. The image type picks the mesh builder, while the material decides whether the
 * texture's cover and solid rectangles go along.
 */
#include "engine/ui/image.h"

#include "engine/base/redraw.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The built-in interface shaders leave a pixel of alpha 0 untouched, so such pixels need no
// drawing; an effect's shader may sample elsewhere or draw them.
bool skipsTransparentPixels(const MaterialPtr& material) {
  if (!material || !material->shader()) return true;
  const ShaderPtr& shader = material->shader();
  return shader == Shader::uiDefault() || shader == Shader::uiAdditive();
}

}  // namespace

void Image::setSprite(SpritePtr sprite) {
  if (sprite_ == sprite) return;
  sprite_ = std::move(sprite);
  Redraw::request();
}

#define VL_IMAGE_SETTER(fn, field, type) \
  void Image::fn(type v) {               \
    if (field == v) return;              \
    field = v;                           \
    Redraw::request();                   \
  }
VL_IMAGE_SETTER(setType, type_, Type)
VL_IMAGE_SETTER(setPreserveAspect, preserveAspect_, bool)
VL_IMAGE_SETTER(setFillCenter, fillCenter_, bool)
VL_IMAGE_SETTER(setFillClockwise, fillClockwise_, bool)
VL_IMAGE_SETTER(setPixelsPerUnitMultiplier, ppuMultiplier_, float)
#undef VL_IMAGE_SETTER

void Image::setFillAmount(float amount) {
  // Clamped before the comparison, so passing 1.5 while the amount is already 1 counts as no
  // change.
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (fillAmount_ == amount) return;
  fillAmount_ = amount;
  Redraw::request();
}

void Image::setNativeSize() {
  if (!sprite_) return;
  // A sprite 200 pixels wide at 50 pixels per unit gets 100 / 50 = 2 units per pixel, a width of
  // 400.
  const float unitsPerPixel = 100.0f / sprite_->pixelsPerUnit;
  RectTransform& t = transform();
  // With both anchors at one point, the size delta is the whole size.
  t.setAnchorMax(t.anchorMin());
  t.setSizeDelta({sprite_->rect.width * unitsPerPixel, sprite_->rect.height * unitsPerPixel});
}

const Texture* Image::mainTexture() const {
  return sprite_ && sprite_->texture ? sprite_->texture.get() : Texture::white().get();
}

void Image::populateMesh(MeshOut& out, const Mat4& world, Color tint) const {
  ImageMeshInput in;
  in.sprite = sprite_.get();
  in.rect = transform().rect();
  in.color = color() * tint;
  in.toTarget = world;
  in.preserveAspect = preserveAspect_;
  in.pixelsPerUnitMultiplier = ppuMultiplier_;
  // Any other shader may draw where alpha is 0, so these rectangles are then left out.
  if (sprite_ && sprite_->texture && skipsTransparentPixels(material())) {
    in.cover = sprite_->texture->coverRects();
    in.solid = sprite_->texture->solidRects();
  }
  const bool bordered = sprite_ && sprite_->hasBorder();
  switch (type_) {
    case Type::Simple: buildSimpleMesh(in, out); break;
    case Type::Sliced:
      // Without a border there is nothing to slice, and fillCenter_ has no effect.
      if (bordered) buildSlicedMesh(in, out, fillCenter_);
      else buildSimpleMesh(in, out);
      break;
    case Type::Tiled: buildTiledMesh(in, out); break;
    case Type::Filled: buildRadialFilledMesh(in, out, fillAmount_, fillClockwise_); break;
  }
}

void Image::dump(nlohmann::json& out) const {
  Graphic::dump(out);
  out["sprite"] = sprite_ ? sprite_->name : "";
  // Indexed by the enum's value, so the order must match Type.
  static const char* const kTypes[] = {"simple", "sliced", "tiled", "filled"};
  if (type_ != Type::Simple) out["imageType"] = kTypes[static_cast<int>(type_)];
  if (type_ == Type::Filled) out["fillAmount"] = fillAmount_;
}

}  // namespace engine
