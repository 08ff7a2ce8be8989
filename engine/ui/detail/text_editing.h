#pragma once
// UTF-8 helpers of the input field: caret steps by code point, counting for the character
// limit, and cleaning typed or pasted text for the field's line type.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::detail {

// The byte offset of the code point after (before) the one at `i`, clamped to the text.
std::size_t nextBoundary(std::string_view s, std::size_t i);
std::size_t prevBoundary(std::string_view s, std::size_t i);
// Moves `i` back to the start of the code point it points into.
std::size_t snapToBoundary(std::string_view s, std::size_t i);
std::size_t countCodePoints(std::string_view s);
// The first `n` code points of `s`.
std::string_view firstCodePoints(std::string_view s, std::size_t n);
// Typed text as the field takes it: invalid UTF-8 becomes U+FFFD, carriage returns and other
// control characters go; line breaks stay only when `multiLine` (else they go too).
std::string cleanTypedText(std::string_view s, bool multiLine);

}  // namespace engine::detail
