#pragma once
// TextShaper: turns marked-up text into positioned glyphs, size-independent (advances in
// ems), ready to be broken into lines at any size and width.
//
// Itemisation gives every character a face that has it (FontLibrary), then each run of one
// face and one weight is shaped with HarfBuzz. Shaped runs are cached by face, weight,
// language and text, so labels with the same words do not shape them again.

#include "engine/base/math.h"
#include "engine/text/font_face.h"
#include "engine/text/line_breaker.h"
#include "engine/text/markup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The advance of the inline star, in ems of its character's size.
inline constexpr float kSpriteAdvance = 1.08f;

struct ShapedGlyph {
  const FontFace* face = nullptr;  // nullptr: nothing drawn (a line break, control or sprite)
  std::uint32_t glyph = 0;         // the glyph in face, or the sprite index
  std::uint32_t cluster = 0;       // UTF-16 index of the first character it draws
  float advance = 0.0f;            // ems of the character's size
  Vec2 offset{0.0f};               // ems, from the pen position
  bool syntheticBold = false;
  bool sprite = false;
};

struct ShapedText {
  std::shared_ptr<const MarkupText> markup;
  std::vector<ShapedGlyph> glyphs;  // in text order (every script used is left to right)
  TextBreaks breaks;
  const FontFace* primary = nullptr;  // the main face: line metrics, decorations
  std::string error;                  // set when no font could be found
};

class TextShaper {
 public:
  // `bold` is the label's own weight; <b> adds to it. `language` is a BCP 47 hint, empty to
  // guess the Chinese, Japanese or Korean form from the text.
  static ShapedText shape(std::shared_ptr<const MarkupText> markup, bool bold, const std::string& language);
  // How many runs HarfBuzz has shaped in this process (cached runs are not counted).
  static std::uint64_t shapedRunCount();
  // Drops the cache of shaped runs.
  static void clearCache();
};

}  // namespace engine
