/*
 * Turns a laid-out label into textured quads, and those into vertices. buildLabelMesh runs a
 * Builder over the layout; the Builder asks one atlas page for the glyph pictures and records
 * local rectangles, texture coordinates and colours. appendLabelMesh then applies a matrix and
 * colours without going back to the atlas, so one mesh can be appended again while only those
 * change. Quads are stored back to front, so their order is part of the result.
 */
#include "engine/ui/detail/label_mesh.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Glyphs larger than this many pixels are rasterised at it and scaled up.
constexpr float kMaxRasterPixels = 256.0f;
// The star's square, in ems of its character's size: centred in its advance, a little below
// the baseline.
constexpr float kSpriteSide = 1.0f;
constexpr float kSpriteBottom = -0.12f;
// A face dilate of 1 grows each side by this many ems.
constexpr float kDilateEms = 0.04f;
// An underlay offset of 1 moves the shadow by this many ems: 4 units for a glyph of size 40.
constexpr float kUnderlayOffsetEms = 0.1f;
constexpr float kUnderlaySoftnessEms = 0.1f;

class Builder {
 public:
  Builder(const TextLayout& layout, const FontEffects& fx, float ppu, AtlasPage& page, bool partial)
      : layout_(layout), fx_(fx), ppu_(ppu), page_(page), partial_(partial) {}

  // False when the page filled up (and partial results are not wanted).
  bool build(std::vector<LabelQuad>& quads) {
    // A fully transparent underlay colour or a zero outline width skips that pass, and its glyph
    // variants are then not requested from the atlas.
    const bool underlay = fx_.underlayColor.a > 0.0f;
    const bool outline = fx_.outlineWidth > 0.0f;
    if (underlay) {
      const Vec2 unit = fx_.underlayOffset * kUnderlayOffsetEms;
      for (const LaidGlyph& g : layout_.glyphs) {
        if (!g.face) continue;
        if (!addGlyph(quads, g, Pass::Underlay, unit * g.size, fx_.underlayColor)) return false;
      }
      for (const LaidDecoration& d : layout_.decorations) {
        addDecoration(quads, d, unit * layout_.fontSize, fx_.outlineWidth * layout_.fontSize, fx_.underlayColor, false);
      }
    }
    // The outlines of the whole label go in before the first face, so that one glyph's outline
    // cannot cover its neighbour's face.
    if (outline) {
      for (const LaidGlyph& g : layout_.glyphs) {
        if (!g.face) continue;
        if (!addGlyph(quads, g, Pass::Outline, {0, 0}, fx_.outlineColor)) return false;
      }
      for (const LaidDecoration& d : layout_.decorations) {
        addDecoration(quads, d, {0, 0}, fx_.outlineWidth * layout_.fontSize, fx_.outlineColor, false);
      }
    }
    for (const LaidGlyph& g : layout_.glyphs) {
      if (g.face) {
        if (!addGlyph(quads, g, Pass::Face, {0, 0}, styleColor(g.style), !hasStyleColor(g.style))) return false;
      } else {
        // A glyph without a font face is the star icon. It is added in this pass only, so it gets
        // no shadow or outline.
        addSprite(quads, g);
      }
    }
    for (const LaidDecoration& d : layout_.decorations) {
      addDecoration(quads, d, {0, 0}, 0.0f, styleColor(d.style), !hasStyleColor(d.style));
    }
    return true;
  }

 private:
  enum class Pass { Underlay, Outline, Face };

  bool hasStyleColor(std::uint32_t style) const { return layout_.markup->styles[style].hasColor; }
  Color styleColor(std::uint32_t style) const { return layout_.markup->styles[style].color; }

  bool addGlyph(std::vector<LabelQuad>& quads, const LaidGlyph& g, Pass pass, Vec2 offset, Color color,
                bool labelColor = false) {
    const float px = std::min(g.size * ppu_, kMaxRasterPixels);
    // A glyph too small to see counts as done, not as a full page. This also keeps raster above
    // zero for the division below.
    if (px < 0.5f || g.size <= 0.0f) return true;
    // Rounded to quarter pixels so that nearly equal scales ask for the same picture: size 18 at
    // scale 1.07 gives 19.26 and is rasterised at 19.25. unitsPerPixel makes up the difference.
    const float raster = std::round(px * 4.0f) / 4.0f;
    GlyphVariant v;
    v.pixelSize = raster;
    // The dilate counts twice because it grows both sides: 0.5 at 50 pixels adds 2 * 0.5 * 0.04 *
    // 50 = 2 pixels. Synthetic bold adds another 2 pixels at a raster size of 48.
    v.embolden = (g.syntheticBold ? raster / 24.0f : 0.0f) + 2.0f * std::clamp(fx_.faceDilate, -1.0f, 1.0f) * kDilateEms * raster;
    if (pass != Pass::Face) v.outline = std::clamp(fx_.outlineWidth, 0.0f, 0.25f) * raster;
    if (pass == Pass::Underlay) v.blur = std::clamp(fx_.underlaySoftness, 0.0f, 1.0f) * kUnderlaySoftnessEms * raster;
    const std::optional<AtlasRegion> region = page_.glyph(*g.face, g.glyph, v);
    // When the page is full, the first attempt fails here and buildLabelMesh starts over; on the
    // second attempt this glyph is left out and the rest go on.
    if (!region) return partial_;
    if (region->empty()) return true;
    const float unitsPerPixel = g.size / raster;
    LabelQuad q;
    const float x = g.origin.x + offset.x + static_cast<float>(region->left) * unitsPerPixel;
    const float top = g.origin.y + offset.y + static_cast<float>(region->top) * unitsPerPixel;
    const float w = static_cast<float>(region->width) * unitsPerPixel;
    const float h = static_cast<float>(region->height) * unitsPerPixel;
    q.rect = {x, top - h, w, h};
    // Local y grows upwards while picture rows run down, so the rectangle's bottom left takes the
    // row at y + height.
    q.uvMin = {page_.u(static_cast<float>(region->x)), page_.v(static_cast<float>(region->y + region->height))};
    q.uvMax = {page_.u(static_cast<float>(region->x + region->width)), page_.v(static_cast<float>(region->y))};
    q.color = color;
    q.labelColor = labelColor;
    q.snap = true;
    quads.push_back(q);
    return true;
  }

  void addSprite(std::vector<LabelQuad>& quads, const LaidGlyph& g) const {
    const AtlasRegion& star = page_.star();
    if (star.empty()) return;
    const float side = kSpriteSide * g.size;
    LabelQuad q;
    q.rect = {g.origin.x + (kSpriteAdvance - kSpriteSide) * 0.5f * g.size, g.origin.y + kSpriteBottom * g.size, side, side};
    q.uvMin = {page_.u(static_cast<float>(star.x)), page_.v(static_cast<float>(star.y + star.height))};
    q.uvMax = {page_.u(static_cast<float>(star.x + star.width)), page_.v(static_cast<float>(star.y))};
    q.color = Color::white();
    q.labelColor = false;
    quads.push_back(q);
  }

  void addDecoration(std::vector<LabelQuad>& quads, const LaidDecoration& d, Vec2 offset, float grow, Color color,
                     bool labelColor) const {
    const AtlasRegion& white = page_.white();
    // Both texture corners use this one point inside the white block, so the quad gets a flat
    // colour and never samples a neighbouring picture.
    const Vec2 centre{page_.u(static_cast<float>(white.x) + 2.0f), page_.v(static_cast<float>(white.y) + 2.0f)};
    LabelQuad q;
    q.rect = {d.rect.x + offset.x - grow, d.rect.y + offset.y - grow, d.rect.width + 2 * grow, d.rect.height + 2 * grow};
    // A line keeps at least one screen pixel of thickness, so small text does not lose it.
    if (ppu_ > 0.0f && q.rect.height * ppu_ < 1.0f) {
      const float thickness = 1.0f / ppu_;
      // Thickens around the middle: a height of 1 at 0.5 pixels per unit becomes 2, and y moves
      // down by 0.5.
      q.rect.y -= (thickness - q.rect.height) * 0.5f;
      q.rect.height = thickness;
    }
    q.uvMin = centre;
    q.uvMax = centre;
    q.color = color;
    q.labelColor = labelColor;
    quads.push_back(q);
  }

  // Held by reference, so a Builder must not outlive the arguments it was made from.
  const TextLayout& layout_;
  const FontEffects& fx_;
  float ppu_;
  AtlasPage& page_;
  bool partial_;
};

}  // namespace

float pixelsPerUnitOf(const Mat4& world) {
  // Uses the lengths of the axes, not the matrix diagonal, so that rotation does not change the
  // result: at 90 degrees the diagonal is zero but the lengths still give the scale.
  const float x = std::hypot(world[0][0], world[0][1]);
  const float y = std::hypot(world[1][0], world[1][1]);
  return std::max(x, y);
}

LabelMesh buildLabelMesh(const TextLayout& layout, const FontEffects& effects, float pixelsPerUnit) {
  LabelMesh mesh;
  // An empty label returns with a null page, so callers must check the page before using it.
  if (!layout.markup || (layout.glyphs.empty() && layout.decorations.empty())) return mesh;
  GlyphAtlas& atlas = GlyphAtlas::shared();
  // All of a label's pictures come from one page: when the current page fills up, the label
  // starts a fresh one and places everything there; a label too big for a whole page keeps
  // what fits.
  for (int attempt = 0; attempt < 2; ++attempt) {
    mesh.page = attempt == 0 ? atlas.currentPage() : atlas.startNewPage();
    // Quads of a failed attempt refer to places in the old page and must not be kept.
    mesh.quads.clear();
    Builder builder(layout, effects, pixelsPerUnit, *mesh.page, attempt == 1);
    if (builder.build(mesh.quads)) break;
  }
  mesh.page->texture();  // uploads the new glyphs
  return mesh;
}

void appendLabelMesh(const LabelMesh& mesh, const Mat4& world, Color labelColor, Color tint, MeshOut& out) {
  // Unrotated and unmirrored: glyphs can sit on whole pixels, as they were rasterised.
  const bool upright = std::abs(world[0][1]) < 1e-6f && std::abs(world[1][0]) < 1e-6f && world[0][0] > 0.0f &&
                       world[1][1] > 0.0f;
  out.vertices.reserve(out.vertices.size() + mesh.quads.size() * 4);
  out.indices.reserve(out.indices.size() + mesh.quads.size() * 6);
  for (const LabelQuad& q : mesh.quads) {
    // Text with a style colour keeps it but still fades with the label: a style alpha of 0.5 in a
    // label at 0.5 gives 0.25.
    Color c = q.labelColor ? labelColor : Color(q.color.r, q.color.g, q.color.b, q.color.a * labelColor.a);
    c = c * tint;
    const Vec2 local[4] = {{q.rect.x, q.rect.y},
                           {q.rect.x, q.rect.y + q.rect.height},
                           {q.rect.x + q.rect.width, q.rect.y + q.rect.height},
                           {q.rect.x + q.rect.width, q.rect.y}};
    const Vec2 uv[4] = {q.uvMin, {q.uvMin.x, q.uvMax.y}, q.uvMax, {q.uvMax.x, q.uvMin.y}};
    Vec2 p[4];
    for (int k = 0; k < 4; ++k) {
      const Vec4 w = world * Vec4(local[k], 0.0f, 1.0f);
      p[k] = {w.x, w.y};
    }
    if (q.snap && upright) {
      // Moves the whole quad by the step that rounds its top left corner, so its size stays: a
      // corner at (10.4, 20.7) shifts all four by (-0.4, 0.3).
      const Vec2 delta = Vec2(std::round(p[1].x), std::round(p[1].y)) - p[1];
      for (Vec2& v : p) v += delta;
    }
    // Taken before the four vertices go in, so the indices stay right when `out` already holds
    // other vertices.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (int k = 0; k < 4; ++k) {
      Vertex v;
      v.position = p[k];
      v.uv = uv[k];
      for (int ch = 0; ch < 4; ++ch) v.color[ch] = c.byte(ch);
      out.vertices.push_back(v);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(base + i);
  }
}

}  // namespace engine::detail
