/*
 * Finds code point boundaries by letting decodeUtf8 advance a byte offset, so that caret steps,
 * counting and cutting agree on what one character is, malformed bytes included.
 */
#include "engine/ui/detail/text_editing.h"

#include "engine/text/utf.h"

namespace engine::detail {
namespace {

// Continuation bytes have the bit pattern 10xxxxxx.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t nextBoundary(std::string_view s, std::size_t i) {
  if (i >= s.size()) return s.size();
  decodeUtf8(s, i);
  return i;
}

std::size_t prevBoundary(std::string_view s, std::size_t i) {
  if (i == 0) return 0;
  i = std::min(i, s.size());
  std::size_t j = i - 1;
  // A code point has at most three continuation bytes.
  for (int k = 0; k < 3 && j > 0 && isContinuation(s[j]); ++k) --j;
  std::size_t end = j;
  // j is accepted only if decoding from it ends exactly at i: for the bytes C3 A9 and i = 2, j
  // becomes 0 and decoding ends at 2, so the result is 0.
  decodeUtf8(s, end);
  // Malformed bytes decode one at a time: step back by one then.
  return end == i ? j : i - 1;
}

std::size_t snapToBoundary(std::string_view s, std::size_t i) {
  if (i >= s.size()) return s.size();
  std::size_t at = 0;
  // Scans from the start: with the bytes 61 C3 A9, offset 2 lies inside the second character and
  // gives 1.
  while (at < s.size()) {
    std::size_t next = at;
    decodeUtf8(s, next);
    if (next > i) return at;
    at = next;
  }
  return s.size();
}

std::size_t countCodePoints(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++n) decodeUtf8(s, i);
  return n;
}

std::string_view firstCodePoints(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < n && i < s.size(); ++k) decodeUtf8(s, i);
  return s.substr(0, i);
}

std::string cleanTypedText(std::string_view s, bool multiLine) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const char32_t c = decodeUtf8(s, i);
    if (c == U'\n') {
      if (multiLine) out += '\n';
      continue;
    }
    // Tabs go too, and a pasted CR LF keeps just its LF in a multi-line field.
    if (c < 0x20 || c == 0x7F) continue;
    appendUtf8(out, c);
  }
  return out;
}

}  // namespace engine::detail
