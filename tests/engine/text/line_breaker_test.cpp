// Line break opportunities per script, written as the text with "|" where a line may break
// and "#" where it must.
#include "engine/text/line_breaker.h"
#include "engine/text/markup.h"
#include "engine/text/utf.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::string marked(const std::string& source, const std::string& locale) {
  const MarkupText m = parseMarkup(source);
  const TextBreaks b = findBreaks(m.text, locale);
  std::string out;
  for (std::size_t i = 0; i < m.text.size(); ++i) {
    if (b.line[i] == BreakKind::Soft) out += "|";
    if (b.line[i] == BreakKind::Hard) out += "#";
    out += m.text[i] == kSpriteCharacter ? std::string("*") : utf16ToUtf8(std::u16string(1, m.text[i]));
  }
  if (b.line[m.text.size()] == BreakKind::Hard) out += "#";
  return out;
}

struct BreakCase {
  const char* name;
  const char* text;
  const char* locale;
  const char* expected;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class LineBreaks : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaks, FallWhereTheScriptAllows) {
  EXPECT_EQ(marked(GetParam().text, GetParam().locale), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, LineBreaks,
    testing::Values(
        BreakCase{"English at spaces", "tap twice to change", "", "tap |twice |to |change"},
        BreakCase{"after a hyphen", "two-colour ramp", "", "two-|colour |ramp"},
        BreakCase{"Russian at spaces", "получить еще", "", "получить |еще"},
        // Thai has no spaces between words: the breaks come from ICU's dictionary.
        BreakCase{"Thai at dictionary words", "ไม่สามารถค้นหาได้", "", "ไม่|สามารถ|ค้นหา|ได้"},
        BreakCase{"Thai after a line break", "ดู\nดูวีดีโอ", "", "ดู\n#ดู|วีดีโอ"},
        BreakCase{"Chinese between characters", "看视频", "", "看|视|频"},
        BreakCase{"Japanese between characters", "ビデオを見る", "ja", "ビ|デ|オ|を|見|る"},
        BreakCase{"Korean between words", "찾을 수 없습니다", "ko", "찾을 |수 |없습니다"},
        BreakCase{"line breaks are hard", "watch\nvideo\n", "", "watch\n#video\n#"},
        BreakCase{"the star keeps its number", "buy for <sprite=0>12", "", "buy |for |*12"}));

TEST(LineBreaks, GraphemesKeepThaiMarksWithTheirBase) {
  const MarkupText m = parseMarkup("ค้น");  // ค + ้ (a tone mark) + น
  const TextBreaks b = findBreaks(m.text, "");
  ASSERT_EQ(b.grapheme.size(), 4u);
  EXPECT_EQ(b.grapheme[0], 1);
  EXPECT_EQ(b.grapheme[1], 0);  // the mark is part of the first character
  EXPECT_EQ(b.grapheme[2], 1);
  EXPECT_EQ(b.grapheme[3], 1);
}

}  // namespace
}  // namespace engine
