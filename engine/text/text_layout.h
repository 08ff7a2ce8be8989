#pragma once
// Text layout: breaks shaped text into lines and places glyphs, decorations, link boxes and
// caret stops in a rectangle. No GL and no atlas here: the result is positions in the
// rectangle's local space (y up, baseline-relative glyph origins), which the Label turns into
// quads.
//
// Line distance: the larger of the two lines' metrics (the main face's ascender and descender
// at each character's size), times the line height in effect at the end of the upper line
// (<line-height>), plus lineSpacing hundredths of the font size. A text that ends with a line
// break ends with an empty line.

#include "engine/base/math.h"
#include "engine/text/text_options.h"
#include "engine/text/text_shaper.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct TextLayoutSettings {
  float fontSize = 36.0f;
  Rect rect;                      // the rectangle in local space
  TextAlignment alignment = TextAlignment::TopLeft;
  bool wordWrap = true;
  bool autoSize = false;          // pick the largest size in [minSize, maxSize] that fits
  float minSize = 18.0f;
  float maxSize = 72.0f;
  float lineSpacing = 0.0f;       // hundredths of the font size
  TextOverflow overflow = TextOverflow::Overflow;
};

struct LaidGlyph {
  const FontFace* face = nullptr;  // nullptr for the sprite
  std::uint32_t glyph = 0;         // glyph in face, or the sprite index
  Vec2 origin{0.0f};               // pen position on the baseline plus the glyph's offset
  float size = 0.0f;               // the character's size in units
  std::uint32_t style = 0;         // index into markup->styles (colour)
  bool syntheticBold = false;
};

struct LaidDecoration {
  Rect rect;
  std::uint32_t style = 0;  // colour of the first character under it
};

struct LaidLine {
  std::uint32_t begin = 0, end = 0;  // UTF-16 range, line break characters included
  float baseline = 0.0f;
  float ascent = 0.0f, descent = 0.0f;
  float left = 0.0f;                 // x where the line starts
  float width = 0.0f;                // without trailing spaces
};

struct CaretStop {
  std::uint32_t index = 0;  // UTF-16 index the caret stands before
  float x = 0.0f;
  int line = 0;
};

struct LinkBox {
  int link = -1;  // index into markup->links
  Rect rect;
};

struct TextLayout {
  std::shared_ptr<const MarkupText> markup;
  std::vector<LaidGlyph> glyphs;
  std::vector<LaidDecoration> decorations;  // underlines and strike-through lines
  std::vector<LaidLine> lines;              // lines cut by Truncate are not here
  std::vector<LinkBox> links;
  std::vector<CaretStop> carets;            // in text order, one per character boundary
  Rect bounds;                              // of the lines drawn
  float fontSize = 0.0f;                    // the size used (auto-size's choice)
  bool fits = true;                         // the text fits the rectangle
  std::string error;                        // no font: the reason
};

// Lays the text out in the settings' rectangle.
TextLayout layoutText(const ShapedText& shaped, const TextLayoutSettings& settings);

// The text's natural size at `fontSize`: the widest line and the height of all lines, wrapped
// at `wrapWidth` (infinity: only at line breaks).
Vec2 measureText(const ShapedText& shaped, float fontSize, float lineSpacing,
                 float wrapWidth = std::numeric_limits<float>::infinity());

}  // namespace engine
