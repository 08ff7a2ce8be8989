// libFuzzer target for rich-text markup: any bytes, in both modes, give a text whose
// per-character tables line up (one style and one source offset per UTF-16 unit, offsets
// rising within the source, style and link indices in range), never a crash or a hang.

#include "engine/text/markup.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "markup: %s\n", what);
  std::abort();
}

void check(const engine::MarkupText& m, std::size_t sourceSize) {
  if (m.styles.empty()) fail("no plain style");
  if (m.styleIndex.size() != m.text.size()) fail("one style per unit");
  if (m.sourceOffset.size() != m.text.size() + 1) fail("one source offset per unit, plus the end");
  for (std::size_t i = 0; i < m.text.size(); ++i) {
    if (m.styleIndex[i] >= m.styles.size()) fail("style index out of range");
    const engine::TextStyle& style = m.styleAt(i);
    if (style.link >= static_cast<int>(m.links.size())) fail("link index out of range");
    if (m.sourceOffset[i] > m.sourceOffset[i + 1]) fail("source offsets go back");
  }
  if (!m.sourceOffset.empty() && m.sourceOffset.back() > sourceSize) fail("source offset past the end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  check(engine::parseMarkup(source, engine::MarkupMode::Rich), size);
  check(engine::parseMarkup(source, engine::MarkupMode::Plain), size);
  return 0;
}
