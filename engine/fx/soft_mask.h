#pragma once
// SoftMask: the pictures below this object show only where the mask picture is opaque, with
// its soft edges: each one's alpha is multiplied by the mask's alpha at the same point of the
// screen. The mask picture is stretched over this object's rectangle (turned and scaled with
// it); it is maskSprite, or when that is empty the sprite of this object's Image (the whole
// rectangle when the Image has none). This object's own pictures draw unmasked; switch the
// component off to show the children whole. Does not change what taps hit. A mask below
// another soft mask replaces it for its own subtree.

#include "engine/gfx/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_painter.h"

namespace engine {

class SoftMask : public ComponentT<SoftMask>, public ChildMaterialSource {
 public:
  static constexpr const char* kTypeName = "SoftMask";

  SpritePtr maskSprite;

  // A copy of the child's material whose shader also applies this mask; nullptr when the
  // child's shader cannot take a mask (it then draws unmasked, with a warning once).
  MaterialPtr childMaterial(const Graphic& child) const override;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
