#pragma once
// UTF-8 and UTF-16 conversions for the text code (ICU and HarfBuzz work on UTF-16).

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Decodes the code point at s[i] and advances i past it. Malformed, overlong or surrogate
// sequences decode as U+FFFD and advance by one byte, so every input decodes.
char32_t decodeUtf8(std::string_view s, std::size_t& i);
// Appends one code point (U+FFFD for a value that is not a scalar value).
void appendUtf16(std::u16string& out, char32_t c);
void appendUtf8(std::string& out, char32_t c);
// The code point starting at s[i] (a lone surrogate reads as U+FFFD) and its length in units.
char32_t codePointAt(std::u16string_view s, std::size_t i, std::size_t* length = nullptr);
std::string utf16ToUtf8(std::u16string_view s);

}  // namespace engine
