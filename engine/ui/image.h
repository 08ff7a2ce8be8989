#pragma once
// Image: a sprite drawn simple, sliced (nine-slice border), tiled or radially filled (360
// degrees from the top, clockwise unless told otherwise), with a colour and a material.

#include "engine/gfx/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public ComponentT<Image, Graphic> {
 public:
  static constexpr const char* kTypeName = "Image";
  enum class Type { Simple, Sliced, Tiled, Filled };

  const SpritePtr& sprite() const { return sprite_; }
  void setSprite(SpritePtr sprite);
  Type type() const { return type_; }
  void setType(Type t);
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool on);
  bool fillCenter() const { return fillCenter_; }
  void setFillCenter(bool on);
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);  // clamped to [0, 1]
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool on);
  float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
  void setPixelsPerUnitMultiplier(float m);

  // Sizes the rectangle to the sprite's pixels at the canvas's 100 pixels per unit.
  void setNativeSize();

  const Texture* mainTexture() const override;
  void populateMesh(MeshOut& out, const Mat4& world, Color tint) const override;
  void dump(nlohmann::json& out) const override;

 private:
  SpritePtr sprite_;
  Type type_ = Type::Simple;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  float ppuMultiplier_ = 1.0f;
};

}  // namespace engine
