#pragma once
// Rich-text markup: splits a UTF-8 text with tags into the visible characters (UTF-16) and a
// style per character.
//
// Tags (names case-insensitive, values optionally in double or single quotes):
//   <b> <u> <s>                 bold, underline, strike-through (closed by </b> </u> </s>)
//   <size=N%> <size=N>          N percent of the label's size, or N units (</size>)
//   <line-height=N%> <line-height=N>  the distance to the next line (</line-height>)
//   <color=#rgb|#rgba|#rrggbb|#rrggbbaa|name>  (</color>)
//   <sprite=0>                  the star icon, one character (U+FFFC) in the text
//   <link="id"> <link=id>       a link region (</link>)
// Each kind keeps its own stack: a closing tag ends the latest open tag of its kind, in any
// order relative to other kinds; with nothing open it is dropped. Unclosed tags last to the
// end. Unknown tags, malformed values and a "<" without ">" stay in the text as typed.

#include "engine/base/math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr char16_t kSpriteCharacter = u'\uFFFC';

struct TextStyle {
  bool bold = false;
  bool underline = false;
  bool strike = false;
  float sizeScale = 1.0f;         // times the label's size
  float sizeUnits = 0.0f;         // above 0: an absolute size that replaces sizeScale
  bool hasColor = false;          // false: the label's colour
  Color color;
  float lineHeightScale = 1.0f;   // times the normal distance to the next line
  float lineHeightUnits = 0.0f;   // above 0: an absolute distance that replaces the scale
  int link = -1;                  // index into MarkupText::links
  int sprite = -1;                // the sprite index of a sprite character

  // The size of a character of this style in a label of size `labelSize`.
  float sizeFor(float labelSize) const { return sizeUnits > 0.0f ? sizeUnits : labelSize * sizeScale; }
  bool operator==(const TextStyle&) const = default;
};

struct MarkupText {
  std::u16string text;                     // visible characters
  std::vector<std::uint32_t> styleIndex;   // per UTF-16 unit of text, into styles
  std::vector<TextStyle> styles;           // styles[0] is the plain style
  std::vector<std::string> links;          // link ids in order of appearance
  std::vector<std::uint32_t> sourceOffset; // per unit (plus one at the end): byte offset in the source

  const TextStyle& styleAt(std::size_t i) const { return styles[styleIndex[i]]; }
};

enum class MarkupMode { Rich, Plain };

// Never fails: whatever is not a known, well-formed tag is text.
MarkupText parseMarkup(std::string_view source, MarkupMode mode = MarkupMode::Rich);

}  // namespace engine
