#pragma once
// The quads of a laid-out label: glyph pictures from one atlas page, underlines and
// strike-through lines from its white block, the star icon, and the font material's shadow
// and outline copies below the glyphs. Built in the label's local space once per layout,
// scale and material; appended to a frame's mesh through the world matrix.

#include "engine/gfx/image_mesh.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"
#include "engine/ui/label.h"

#include <memory>
#include <vector>

namespace engine::detail {

struct LabelQuad {
  Rect rect;               // local space
  Vec2 uvMin, uvMax;       // at the rectangle's bottom left and top right
  Color color;             // used when labelColor is false; its alpha is multiplied by the label's
  bool labelColor = true;  // take the label's colour
  bool snap = false;       // move to whole screen pixels when drawn unrotated
};

struct LabelMesh {
  std::shared_ptr<AtlasPage> page;
  std::vector<LabelQuad> quads;
};

// `pixelsPerUnit` is the label's scale on screen: glyphs are rasterised at size x scale.
LabelMesh buildLabelMesh(const TextLayout& layout, const FontEffects& effects, float pixelsPerUnit);

// Appends the quads transformed by `world`, coloured and multiplied by `tint`.
void appendLabelMesh(const LabelMesh& mesh, const Mat4& world, Color labelColor, Color tint, MeshOut& out);

// Screen pixels per local unit of a world matrix (the larger of its two axes).
float pixelsPerUnitOf(const Mat4& world);

}  // namespace engine::detail
