#pragma once
// Glyph pictures from FreeType: coverage (alpha) bitmaps of one glyph at one pixel size,
// optionally emboldened, stroked into an outline shape or blurred for a soft shadow.

#include "engine/text/font_face.h"

#include <cstdint>
#include <vector>

namespace engine {

struct GlyphVariant {
  float pixelSize = 16.0f;  // pixels per em
  float embolden = 0.0f;    // pixels added to the glyph's width and height (negative thins)
  float outline = 0.0f;     // above 0: the glyph grown by this radius in pixels (an outline shape)
  float blur = 0.0f;        // box-blur radius in pixels (applied three times)
};

struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0;  // pixels from the pen position to the bitmap's left edge
  int top = 0;   // pixels from the baseline up to the bitmap's top edge
  std::vector<std::uint8_t> alpha;  // rows from the top
};

// An empty bitmap when the glyph has no outline (a space) or cannot be loaded.
GlyphBitmap rasterizeGlyph(const FontFace& face, std::uint32_t glyph, const GlyphVariant& variant);

// Three box blurs of radius r in both directions (close to a Gaussian), growing the bitmap by
// 3r on every side.
void blurBitmap(GlyphBitmap& bitmap, int radius);

}  // namespace engine
