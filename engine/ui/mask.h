#pragma once
// Stencil mask: clips drawing to the opaque part of a source graphic (fragments with alpha
// above 1/1000 count, so a nearly transparent fill still masks).
// With no source the object's own graphic is the source and every descendant is clipped.
// With a source on a child subtree (or deeper), the object's own graphic and the children
// before that child are clipped; that child and the children after it draw unclipped. This
// is how an eye's white and iris stay inside the eye shape that is drawn over them.
// Masks do not nest: a mask inside a clipped subtree replaces the outer clipping.

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {

class Mask : public ComponentT<Mask> {
 public:
  static constexpr const char* kTypeName = "Mask";

  Weak<Graphic> source;          // none: this object's own graphic
  bool showMaskGraphic = true;   // draw the own-graphic source normally as well

  void remapReferences(const ObjectRemap& remap) override { remap.remap(source); }
  void dump(nlohmann::json& out) const override;
};

}  // namespace engine
