#pragma once
// Where lines may break (ICU's line rules: spaces and hyphens in Latin and Cyrillic,
// dictionary word boundaries in Thai, between characters in Chinese and Japanese) and where
// user-perceived characters start (a Thai consonant with its marks is one).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class BreakKind : std::uint8_t {
  None,  // no line break before this unit
  Soft,  // a line may break before this unit
  Hard,  // a line must break before this unit (after a line break character)
};

struct TextBreaks {
  std::vector<BreakKind> line;        // per UTF-16 unit, plus one for the end
  std::vector<std::uint8_t> grapheme; // per unit, plus one: 1 where a character starts
};

// `locale` is a BCP 47 tag or ICU locale name ("" for the root rules). An object replacement
// character (the inline star) keeps the character after it on its line. For Korean ("ko")
// lines break between words only, as Korean is set.
TextBreaks findBreaks(std::u16string_view text, const std::string& locale);

}  // namespace engine
