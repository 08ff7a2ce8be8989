#pragma once
// CropShade: darkens the screen outside the capture frame. It sits on a screen-filling
// picture drawn with the shader "UIMasked", which leaves out the frame's rectangle (the
// uniform _MaskRect, fractions of the screen) and tints the rest with the material colour
// _Color. The rectangle follows the frame's anchors every frame, so a dragged frame is
// shaded at once. The frame itself draws with "UIMask": its shape goes into the stencil, so
// what sits inside it (the border, the watermark) is clipped to it, as the photo will be.

#include "engine/base/math.h"
#include "engine/scene/game_object.h"

namespace engine {
class Image;
}

class CropShade : public engine::ComponentT<CropShade> {
 public:
  static constexpr const char* kTypeName = "CropShade";
  static constexpr const char* kMaskShader = "UIMask";
  static constexpr const char* kMaskedShader = "UIMasked";

  engine::Weak<engine::GameObject> frame;

  // Makes this object's picture the shade, in `color`; `maskImage` (the frame's picture)
  // becomes the mask its children are clipped to.
  void build(engine::Color color, engine::Image* maskImage);
  // Leaves the frame's anchors out of the shade.
  void follow();

 protected:
  void lateUpdate() override;

 private:
  engine::Weak<engine::Image> shade_;
  engine::Vec2 lastMin_{-1}, lastMax_{-1};
};
