// Text layout: alignment, wrapping per script, auto-size, line distances, decorations and
// caret stops.
#include "engine/text/markup.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_shaper.h"
#include "engine/text/utf.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

// Runs the first two steps of the pipeline, parsing and shaping. The parsed markup goes into a
// shared pointer, since the layout refers back to its text after this function has returned.
ShapedText shaped(const std::string& text, const std::string& language = "") {
  return TextShaper::shape(std::make_shared<MarkupText>(parseMarkup(text)), false, language);
}

// Runs the whole pipeline from markup to placed lines. The tests go through here, so tags in the
// text take effect in the layout.
TextLayout lay(const std::string& text, TextLayoutSettings s, const std::string& language = "") {
  return layoutText(shaped(text, language), s);
}

// The rectangle starts at the origin and y grows upwards, so its left edge is x = 0 and its top is
// y = height.
TextLayoutSettings box(float width, float height, float size = 50.0f) {
  TextLayoutSettings s;
  s.rect = {0, 0, width, height};
  s.fontSize = size;
  return s;
}

// Expected widths are measured with the same shaper instead of being written as numbers, so the
// tests do not depend on the metrics of a particular font.
float widthOf(const std::string& text, float size = 50.0f) { return measureText(shaped(text), size, 0).x; }

// Cuts the visible text into the ranges of the lines. A range keeps the space or line break that
// ended its line, which is why expected values read "tap twice to " or "ab\n".
std::vector<std::string> lineTexts(const TextLayout& l) {
  std::vector<std::string> out;
  for (const LaidLine& line : l.lines) {
    out.push_back(utf16ToUtf8(std::u16string_view(l.markup->text).substr(line.begin, line.end - line.begin)));
  }
  return out;
}

// The numbers are codes and not coordinates: 0 stands for the left or top edge, and the test turns
// each code into the edge or centre it has to compare.
struct AlignCase {
  TextAlignment alignment;
  float x;  // expected left of the text's bounds, -1: centred, -2: right-aligned
  float y;  // expected top, -1: centred, -2: on the bottom
};

class Alignment : public testing::TestWithParam<AlignCase> {};

TEST_P(Alignment, PlacesTheTextBlockInTheRectangle) {
  const AlignCase& c = GetParam();
  TextLayoutSettings s = box(1000, 500);
  // Left is -500, right 500, bottom -250 and top 250, so a centred block has its middle at 0 on
  // both axes.
  s.rect = {-500, -250, 1000, 500};  // centred on the pivot, as most labels are
  s.alignment = c.alignment;
  const TextLayout l = lay("Ok\nsecond line", s);
  // Fatal, as both lines are indexed below.
  ASSERT_EQ(l.lines.size(), 2u);
  const Rect b = l.bounds;
  // The codes are small whole numbers that a float holds exactly, so comparing with == is reliable
  // here.
  if (c.x == -1) EXPECT_NEAR(b.x + b.width / 2, 0.0f, 0.01f);
  else if (c.x == -2) EXPECT_NEAR(b.x + b.width, 500.0f, 0.01f);
  else EXPECT_NEAR(b.x, -500.0f, 0.01f);
  // With y growing upwards, the bottom of the block is b.y and its top is b.y + b.height.
  if (c.y == -1) EXPECT_NEAR(b.y + b.height / 2, 0.0f, 0.01f);
  else if (c.y == -2) EXPECT_NEAR(b.y, -250.0f, 0.01f);
  else EXPECT_NEAR(b.y + b.height, 250.0f, 0.01f);
  // Each line is aligned on its own: the short line's left differs unless left-aligned.
  if (horizontalPart(c.alignment) == 0) EXPECT_FLOAT_EQ(l.lines[0].left, l.lines[1].left);
  else EXPECT_GT(l.lines[0].left, l.lines[1].left);
}

INSTANTIATE_TEST_SUITE_P(NineAnchors, Alignment,
                         testing::Values(AlignCase{TextAlignment::TopLeft, 0, 0}, AlignCase{TextAlignment::Top, -1, 0},
                                         AlignCase{TextAlignment::TopRight, -2, 0},
                                         AlignCase{TextAlignment::Left, 0, -1}, AlignCase{TextAlignment::Center, -1, -1},
                                         AlignCase{TextAlignment::Right, -2, -1},
                                         AlignCase{TextAlignment::BottomLeft, 0, -2},
                                         AlignCase{TextAlignment::Bottom, -1, -2},
                                         AlignCase{TextAlignment::BottomRight, -2, -2}));

// The width of the box is not stored: it is derived from the fitting text when the test runs. The
// expected lines include their trailing spaces and line breaks.
struct WrapCase {
  const char* name;
  const char* text;
  const char* fitting;  // the text that just fits the width
  std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class WordWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(WordWrap, BreaksWhereTheScriptAllows) {
  const WrapCase& c = GetParam();
  // The half unit absorbs rounding, so the fitting text does fit, yet it is far too little for
  // another character at size 50.
  const TextLayout l = lay(c.text, box(widthOf(c.fitting) + 0.5f, 1000));
  EXPECT_EQ(lineTexts(l), c.lines);
  // This also fixes that a line's width leaves out its trailing space: "tap twice to " keeps the
  // space in its range but may be no wider than "tap twice to" plus half a unit.
  for (const LaidLine& line : l.lines) EXPECT_LE(line.width, widthOf(c.fitting) + 0.5f);
}

// In the Japanese row nine of the ten characters fit, which would leave the last one alone on its
// line; the break therefore moves one character earlier and "する" stays together. A single
// character behind a line break in the text is left as it is.
INSTANTIATE_TEST_SUITE_P(
    Scripts, WordWrap,
    testing::Values(
        WrapCase{"English at spaces", "tap twice to change things up!", "tap twice to",
                 {"tap twice to ", "change ", "things up!"}},
        WrapCase{"Thai at dictionary words", "ไม่สามารถค้นหาได้", "ไม่สามารถ", {"ไม่สามารถ", "ค้นหาได้"}},
        WrapCase{"Chinese between characters", "再买个看视频", "再买个", {"再买个", "看视频"}},
        WrapCase{"a long word between characters", "abcdefgh ij", "abcd", {"abcd", "efgh ", "ij"}},
        WrapCase{"line breaks kept", "ab\ncd", "abcdef", {"ab\n", "cd"}},
        WrapCase{"no lone character on the last line", "クリックして開始する", "クリックして開始す",
                 {"クリックして開始", "する"}},
        WrapCase{"a lone character after a line break stays", "ab\nc", "abcdef", {"ab\n", "c"}}));

TEST(WordWrap, OffKeepsLinesWhole) {
  TextLayoutSettings s = box(10, 1000);
  s.wordWrap = false;
  const TextLayout l = lay("tap twice to change", s);
  EXPECT_EQ(l.lines.size(), 1u);
  // The box is 10 units wide, so the unbroken line overruns it, and the layout reports that
  // instead of breaking the line.
  EXPECT_FALSE(l.fits);
}

// The fixed size from box() stays at 50 but does not limit the result, which is searched between
// minSize and maxSize; the next test ends at 60.
TextLayoutSettings autoBox(float width, float height, float minSize, float maxSize) {
  TextLayoutSettings s = box(width, height);
  s.autoSize = true;
  s.minSize = minSize;
  s.maxSize = maxSize;
  return s;
}

TEST(AutoSize, KeepsTheMaximumWhenItFits) {
  const TextLayoutSettings s = autoBox(2000, 400, 20, 60);
  const TextLayout l = lay("hello big world", s);
  EXPECT_FLOAT_EQ(l.fontSize, 60.0f);
  EXPECT_TRUE(l.fits);
}

TEST(AutoSize, ShrinksToTheLargestSizeThatFits) {
  TextLayoutSettings s = autoBox(400, 130, 10, 60);
  const TextLayout l = lay("tap twice to change things up!", s);
  EXPECT_LT(l.fontSize, 60.0f);
  EXPECT_GT(l.fontSize, 10.0f);
  EXPECT_TRUE(l.fits);
  EXPECT_LE(l.bounds.height, 130.0f + 0.01f);
  // A quarter unit more no longer fits.
  s.autoSize = false;
  // A fixed size bypasses the search, so this checks its result from outside: size f fits and f +
  // 0.25 does not, which means the search may not stop further than a quarter unit below the
  // limit.
  s.fontSize = l.fontSize + 0.25f;
  EXPECT_FALSE(lay("tap twice to change things up!", s).fits);
}

TEST(AutoSize, StopsAtTheMinimum) {
  const TextLayoutSettings s = autoBox(100, 20, 30, 60);
  const TextLayout l = lay("far too much text for this box", s);
  EXPECT_FLOAT_EQ(l.fontSize, 30.0f);
  // The minimum wins over fitting: the size stays at 30, and the overrun shows in this flag.
  EXPECT_FALSE(l.fits);
}

// Positive for lines that run downwards, since y grows upwards. Line k + 1 has to exist.
float distance(const TextLayout& l, std::size_t k) { return l.lines[k].baseline - l.lines[k + 1].baseline; }

// The tag stands on the second line, so the distance from "a" to "b" stays normal and the one from
// "b" to "c" doubles.
TEST(LineDistance, LineHeightTagScalesTheDistanceAfterItsLine) {
  const TextLayout l = lay("a\n<line-height=200%>b\nc", box(1000, 1000));
  ASSERT_EQ(l.lines.size(), 3u);
  EXPECT_NEAR(distance(l, 1), 2.0f * distance(l, 0), 0.01f);
}

TEST(LineDistance, LineSpacingAddsHundredthsOfTheSize) {
  TextLayoutSettings s = box(1000, 1000);
  const float normal = distance(lay("a\nb", s), 0);
  s.lineSpacing = 50;
  // 50 hundredths of size 50 are 25 units.
  EXPECT_NEAR(distance(lay("a\nb", s), 0), normal + 25.0f, 0.01f);
}

TEST(LineDistance, SizeTagMakesItsLineSmaller) {
  const TextLayout l = lay("<s>buy</s>\n<size=75%>get more", box(1000, 1000));
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_NEAR(l.lines[1].ascent, 0.75f * l.lines[0].ascent, 0.01f);
  EXPECT_NEAR(widthOf("<size=75%>get more"), 0.75f * widthOf("get more"), 0.01f);
}

TEST(Lines, TrailingLineBreakOpensAnEmptyLine) {
  EXPECT_EQ(lay("watch\nvideo\n", box(1000, 1000)).lines.size(), 3u);
  EXPECT_EQ(lay("watch\nvideo", box(1000, 1000)).lines.size(), 2u);
}

TEST(Lines, TruncateDropsLinesBelowTheRectangle) {
  TextLayoutSettings s = box(1000, 150);
  s.overflow = TextOverflow::Truncate;
  const TextLayout l = lay("one\ntwo\nthree", s);
  // At size 50 two lines fit into the height of 150 and the third does not.
  EXPECT_EQ(lineTexts(l), (std::vector<std::string>{"one\n", "two\n"}));
  s.overflow = TextOverflow::Overflow;
  EXPECT_EQ(lay("one\ntwo\nthree", s).lines.size(), 3u);
}

TEST(Decorations, UnderlineRunsBelowAndStrikeThroughTheGlyphs) {
  const TextLayout l = lay("<u>ab</u> <s>buy</s>", box(1000, 1000));
  ASSERT_EQ(l.decorations.size(), 2u);
  const float baseline = l.lines[0].baseline;
  // The decorations come in text order: underline first, then strike.
  const Rect u = l.decorations[0].rect, s = l.decorations[1].rect;
  EXPECT_NEAR(u.x, 0.0f, 0.01f);
  EXPECT_NEAR(u.width, widthOf("ab"), 0.01f);
  // The top edge of the underline lies below the baseline, while the strike's bottom edge lies
  // more than 5 units above it.
  EXPECT_LT(u.y + u.height, baseline);
  EXPECT_GT(s.y, baseline + 5.0f);
  EXPECT_NEAR(s.width, widthOf("buy"), 0.01f);
  EXPECT_GT(u.height, 1.0f);
}

TEST(Sprites, TheStarTakesItsAdvanceAndHasNoFace) {
  const TextLayout l = lay("<sprite=0>10", box(1000, 1000));
  ASSERT_EQ(l.glyphs.size(), 3u);
  // A glyph without a face is how a sprite is told from a letter of a font.
  EXPECT_EQ(l.glyphs[0].face, nullptr);
  // The advance is a fraction of the font size, so it is multiplied by the 50 of the box.
  EXPECT_NEAR(l.glyphs[1].origin.x - l.glyphs[0].origin.x, kSpriteAdvance * 50.0f, 0.5f);
}

TEST(Carets, StopAtEveryCharacterAndTheEnd) {
  const TextLayout l = lay("ค้น a", box(1000, 1000));
  std::vector<std::uint32_t> indexes;
  for (const CaretStop& c : l.carets) indexes.push_back(c.index);
  // The tone mark at index 1 belongs to the consonant at 0, so the caret skips from 0 to 2; 5 is
  // the stop behind the last character.
  EXPECT_EQ(indexes, (std::vector<std::uint32_t>{0, 2, 3, 4, 5}));  // not inside ค้
  // Strictly increasing positions mean that no two stops share a place, not even around the space.
  for (std::size_t k = 1; k < l.carets.size(); ++k) EXPECT_GT(l.carets[k].x, l.carets[k - 1].x);
}

TEST(Lines, EmptyTextHasOneEmptyLineAndNoSize) {
  const TextLayout l = lay("", box(1000, 1000));
  // An empty text still gets a line, although it has no glyphs and measures zero in both
  // directions.
  EXPECT_EQ(l.lines.size(), 1u);
  EXPECT_TRUE(l.glyphs.empty());
  EXPECT_EQ(measureText(shaped(""), 50, 0), Vec2(0.0f, 0.0f));
}

}  // namespace
}  // namespace engine
