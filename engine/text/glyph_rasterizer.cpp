/*
 * Draws one glyph with FreeType and returns its coverage as a bitmap that owns its pixels.
 * rasterizeGlyph sets the size, loads the outline, emboldens it, then either fills it or strokes
 * its outer border, and blurs the result last. The size and the glyph slot belong to the face and
 * are overwritten by the next call, so copyBitmap takes the pixels out before returning. A failure
 * to load or render gives an empty bitmap.
 */
#include "engine/text/glyph_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// FreeType's 26.6 fixed point, in 1/64 pixel: 1.5 becomes 96.
FT_F26Dot6 toFixed(float pixels) { return static_cast<FT_F26Dot6>(std::lround(pixels * 64.0f)); }

GlyphBitmap copyBitmap(const FT_Bitmap& src, int left, int top) {
  GlyphBitmap out;
  out.width = static_cast<int>(src.width);
  out.height = static_cast<int>(src.rows);
  out.left = left;
  out.top = top;
  out.alpha.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  for (int y = 0; y < out.height; ++y) {
    const unsigned char* row = src.buffer + static_cast<std::ptrdiff_t>(y) * src.pitch;
    std::uint8_t* dst = &out.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width)];
    for (int x = 0; x < out.width; ++x) {
      if (src.pixel_mode == FT_PIXEL_MODE_MONO) {
        // One bit per pixel, highest bit first: x = 10 reads byte 1 with mask 0x20.
        dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else if (src.pixel_mode == FT_PIXEL_MODE_BGRA) {
        dst[x] = row[x * 4 + 3];
      } else {
        dst[x] = row[x];
      }
    }
  }
  return out;
}

// Blurs `count` values read `stride` apart into `out` (contiguous).
void boxBlurLine(const std::uint8_t* in, std::uint8_t* out, int count, int stride, int radius) {
  const int window = 2 * radius + 1;
  int sum = 0;
  auto at = [&](int i) { return i >= 0 && i < count ? static_cast<int>(in[i * stride]) : 0; };
  // `sum` holds the window around i, with zeros beyond the ends, so each step adds one value and
  // drops one. With radius 1 the values 0, 0, 255, 0, 0 become 0, 85, 85, 85, 0. `out` must not
  // overlap `in`, since values already passed are still read.
  for (int i = -radius; i <= radius; ++i) sum += at(i);
  for (int i = 0; i < count; ++i) {
    out[i] = static_cast<std::uint8_t>((sum + window / 2) / window);
    sum += at(i + radius + 1) - at(i - radius);
  }
}

}  // namespace

void blurBitmap(GlyphBitmap& b, int radius) {
  if (radius <= 0) return;
  // Each pass spreads coverage by the radius, so three need 3 * radius. Radius 2 turns 10 x 12
  // pixels into 22 x 24; left drops by 6 and top rises by 6, since top counts upwards.
  const int pad = 3 * radius;
  GlyphBitmap grown;
  grown.width = b.width + 2 * pad;
  grown.height = b.height + 2 * pad;
  grown.left = b.left - pad;
  grown.top = b.top + pad;
  grown.alpha.assign(static_cast<std::size_t>(grown.width) * static_cast<std::size_t>(grown.height), 0);
  for (int y = 0; y < b.height; ++y) {
    std::copy_n(&b.alpha[static_cast<std::size_t>(y * b.width)], b.width,
                &grown.alpha[static_cast<std::size_t>((y + pad) * grown.width + pad)]);
  }
  std::vector<std::uint8_t> line(static_cast<std::size_t>(std::max(grown.width, grown.height)));
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < grown.height; ++y) {
      std::uint8_t* row = &grown.alpha[static_cast<std::size_t>(y * grown.width)];
      boxBlurLine(row, line.data(), grown.width, 1, radius);
      std::copy_n(line.data(), grown.width, row);
    }
    for (int x = 0; x < grown.width; ++x) {
      std::uint8_t* column = &grown.alpha[static_cast<std::size_t>(x)];
      boxBlurLine(column, line.data(), grown.height, grown.width, radius);
      for (int y = 0; y < grown.height; ++y) column[y * grown.width] = line[static_cast<std::size_t>(y)];
    }
  }
  b = std::move(grown);
}

GlyphBitmap rasterizeGlyph(const FontFace& face, std::uint32_t glyph, const GlyphVariant& v) {
  FT_Face ft = face.rasterFace();
  // At 72 dpi a point is a pixel, so the size is in pixels per em; width 0 means the same as the
  // height.
  if (FT_Set_Char_Size(ft, 0, toFixed(v.pixelSize), 72, 72) != 0) return {};
  // Unhinted, like the advances the layout uses, so glyph pictures match their positions.
  if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};
  FT_GlyphSlot slot = ft->glyph;
  // Not an outline: rendered as it is, without embolden, outline or blur.
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return {};
    return copyBitmap(slot->bitmap, slot->bitmap_left, slot->bitmap_top);
  }
  if (slot->outline.n_points == 0) return {};
  if (v.embolden != 0.0f) FT_Outline_Embolden(&slot->outline, toFixed(v.embolden));

  GlyphBitmap out;
  if (v.outline > 0.0f) {
    FT_Glyph shape = nullptr;
    if (FT_Get_Glyph(slot, &shape) != 0) return {};
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(slot->library, &stroker) != 0) {
      FT_Done_Glyph(shape);
      return {};
    }
    FT_Stroker_Set(stroker, toFixed(v.outline), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // The outside border filled: the glyph grown by the radius.
    const bool ok = FT_Glyph_StrokeBorder(&shape, stroker, 0, 1) == 0 &&
                    FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
    FT_Stroker_Done(stroker);
    if (ok) {
      const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(shape);
      out = copyBitmap(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top);
    }
    FT_Done_Glyph(shape);
    if (!ok) return {};
  } else {
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return {};
    out = copyBitmap(slot->bitmap, slot->bitmap_left, slot->bitmap_top);
  }
  if (v.blur > 0.0f) blurBitmap(out, std::max(1, static_cast<int>(std::lround(v.blur))));
  return out;
}

}  // namespace engine
