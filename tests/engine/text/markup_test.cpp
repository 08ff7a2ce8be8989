// Rich-text markup: which tags are read, how they nest and what stays literal text.
#include "engine/text/markup.h"
#include "engine/text/utf.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

// One row of the table: the source is parsed, its visible text is compared as UTF-8, and an
// optional check looks at the styles. Indexes inside a check count characters of the visible text,
// not of the source, so tags that were read take up no positions.
struct MarkupCase {
  const char* name;
  const char* source;
  const char* visible;  // UTF-8 of the visible text
  // Checked on the parsed text.
  std::function<void(const MarkupText&)> check;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of MarkupCase. Without it a failing row would be printed as the raw bytes of the struct instead
// of its name.
void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.name; }

class MarkupTable : public testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTable, GivesTheVisibleTextAndStyles) {
  const MarkupCase& c = GetParam();
  const MarkupText m = parseMarkup(c.source);
  // The parsed text is held as UTF-16, so it is converted back before it is compared with the
  // UTF-8 literal.
  EXPECT_EQ(utf16ToUtf8(m.text), c.visible);
  // These size checks are fatal because the row's check goes on to index the per-character data; a
  // wrong size has to stop the test first.
  ASSERT_EQ(m.styleIndex.size(), m.text.size());
  // One entry more than there are characters: the last one holds the source offset of the end of
  // the text.
  ASSERT_EQ(m.sourceOffset.size(), m.text.size() + 1);
  // Rows that pass nullptr leave the function empty, and calling an empty std::function throws
  // std::bad_function_call.
  if (c.check) c.check(m);
}

const Color kPink = Color::fromBytes(0xff, 0xd4, 0xd1);

INSTANTIATE_TEST_SUITE_P(
    Tags, MarkupTable,
    testing::Values(
        MarkupCase{"bold", "<b>bold</b> x", "bold x",
                   [](const MarkupText& m) {
                     EXPECT_TRUE(m.styleAt(0).bold);
                     EXPECT_TRUE(m.styleAt(3).bold);
                     // Characters 0 to 3 are "bold", so 4 is the space right behind the closing
                     // tag.
                     EXPECT_FALSE(m.styleAt(4).bold);
                   }},
        MarkupCase{"underline and strike", "<u>a</u><s>b</s>c", "abc",
                   [](const MarkupText& m) {
                     EXPECT_TRUE(m.styleAt(0).underline);
                     EXPECT_FALSE(m.styleAt(0).strike);
                     EXPECT_TRUE(m.styleAt(1).strike);
                     EXPECT_FALSE(m.styleAt(2).underline || m.styleAt(2).strike);
                   }},
        MarkupCase{"size in percent", "<s>buy</s>\n<size=75%>get", "buy\nget",
                   [](const MarkupText& m) {
                     EXPECT_FLOAT_EQ(m.styleAt(0).sizeScale, 1.0f);
                     // The line break is a character too: "buy" is 0 to 2, the break is 3 and
                     // "get" starts at 4.
                     EXPECT_FLOAT_EQ(m.styleAt(4).sizeScale, 0.75f);
                     // A percentage follows the label's size: 0.75 of 60 gives 45.
                     EXPECT_FLOAT_EQ(m.styleAt(4).sizeFor(60), 45.0f);
                   }},
        MarkupCase{"size in units", "<size=30>a</size>b", "ab",
                   [](const MarkupText& m) {
                     // A value without a percent sign is a size in units: 30 at a base of 60.
                     // Behind the closing tag the base size applies again.
                     EXPECT_FLOAT_EQ(m.styleAt(0).sizeFor(60), 30.0f);
                     EXPECT_FLOAT_EQ(m.styleAt(1).sizeFor(60), 60.0f);
                   }},
        MarkupCase{"nested sizes pop in order", "<size=50%>a<size=200%>b</size>c</size>d", "abcd",
                   [](const MarkupText& m) {
                     EXPECT_FLOAT_EQ(m.styleAt(0).sizeScale, 0.5f);
                     // The inner percentage refers to the base size and not to the enclosing tag;
                     // multiplied, 50% and 200% would give 1.0 here.
                     EXPECT_FLOAT_EQ(m.styleAt(1).sizeScale, 2.0f);
                     // The first closing tag ends the inner size alone, so "c" returns to the
                     // outer 50% and not to the base.
                     EXPECT_FLOAT_EQ(m.styleAt(2).sizeScale, 0.5f);
                     EXPECT_FLOAT_EQ(m.styleAt(3).sizeScale, 1.0f);
                   }},
        MarkupCase{"line height", "watch\n<line-height=120%>video\n", "watch\nvideo\n",
                   [](const MarkupText& m) {
                     EXPECT_FLOAT_EQ(m.styleAt(0).lineHeightScale, 1.0f);
                     // "watch" and its line break fill 0 to 5, so the tag takes effect at 6, the
                     // "v".
                     EXPECT_FLOAT_EQ(m.styleAt(6).lineHeightScale, 1.2f);
                     // Index 11 is the final line break, which carries the style that is open
                     // where it stands.
                     EXPECT_FLOAT_EQ(m.styleAt(11).lineHeightScale, 1.2f);
                   }},
        MarkupCase{"colour", "<color=#ffd4d1>x</color>y", "xy",
                   [](const MarkupText& m) {
                     EXPECT_TRUE(m.styleAt(0).hasColor);
                     EXPECT_EQ(m.styleAt(0).color, kPink);
                     EXPECT_FALSE(m.styleAt(1).hasColor);
                   }},
        MarkupCase{"short colour with alpha, quoted", "<color=\"#f008\">x", "x",
                   [](const MarkupText& m) { EXPECT_EQ(m.styleAt(0).color, Color::fromBytes(255, 0, 0, 0x88)); }},
        MarkupCase{"sprite is one character", "buy for <sprite=0>12", "buy for \xEF\xBF\xBC" "12",
                   [](const MarkupText& m) {
                     // "buy for " has eight characters, so the sprite stands at 8 as a single
                     // placeholder character, three bytes in UTF-8. The expected literal is split
                     // before "12" because a hex escape would otherwise swallow those digits.
                     EXPECT_EQ(m.text[8], kSpriteCharacter);
                     EXPECT_EQ(m.styleAt(8).sprite, 0);
                     // -1 marks a character that is no sprite; 0 cannot, as it is a valid sprite
                     // number.
                     EXPECT_EQ(m.styleAt(9).sprite, -1);
                   }},
        MarkupCase{"links", "see <link=\"https://a.example/x\">here</link> or <link=b>there</link>",
                   "see here or there",
                   [](const MarkupText& m) {
                     // Fatal, because the next lines index both links.
                     ASSERT_EQ(m.links.size(), 2u);
                     EXPECT_EQ(m.links[0], "https://a.example/x");
                     EXPECT_EQ(m.links[1], "b");
                     EXPECT_EQ(m.styleAt(3).link, -1);
                     // A style holds the link's position in the links list, in source order, with
                     // -1 for no link. In the visible text "here" starts at 4 and "there" at 12.
                     EXPECT_EQ(m.styleAt(4).link, 0);
                     EXPECT_EQ(m.styleAt(8).link, -1);
                     EXPECT_EQ(m.styleAt(12).link, 1);
                   }},
        MarkupCase{"closing tags in any order", "<size=160%><b><color=#ffd4d1>hi</b></size></color>!", "hi!",
                   [](const MarkupText& m) {
                     // Each closing tag ends the open tag of its own name, even when that is not
                     // the innermost one: here size closes while the later opened colour is still
                     // open.
                     EXPECT_TRUE(m.styleAt(0).bold);
                     EXPECT_FLOAT_EQ(m.styleAt(1).sizeScale, 1.6f);
                     EXPECT_EQ(m.styleAt(1).color, kPink);
                     // Once the three tags are closed, in whatever order, the "!" has to equal a
                     // default style in every field, so nothing leaks out of the misordered
                     // closing.
                     EXPECT_EQ(m.styleAt(2), TextStyle{});
                   }},
        MarkupCase{"unclosed tag lasts to the end", "<b>abc", "abc",
                   [](const MarkupText& m) { EXPECT_TRUE(m.styleAt(2).bold); }},
        MarkupCase{"closing tag with nothing open is dropped", "</b></size>x", "x",
                   [](const MarkupText& m) { EXPECT_EQ(m.styleAt(0), TextStyle{}); }},
        MarkupCase{"tag names ignore case", "<B>x</B>y", "xy",
                   [](const MarkupText& m) {
                     EXPECT_TRUE(m.styleAt(0).bold);
                     EXPECT_FALSE(m.styleAt(1).bold);
                   }},
        MarkupCase{"unknown tags stay", "<i>x</i> <br>", "<i>x</i> <br>", nullptr},
        MarkupCase{"malformed values stay", "<size=abc>x<color=#12>y<sprite=1>", "<size=abc>x<color=#12>y<sprite=1>",
                   [](const MarkupText& m) { EXPECT_EQ(m.styleAt(0), TextStyle{}); }},
        MarkupCase{"a bracket without a tag stays", "a < b <b", "a < b <b", nullptr},
        MarkupCase{"a lone bracket before a tag", "1 < 2 <b>x</b>", "1 < 2 x",
                   [](const MarkupText& m) { EXPECT_TRUE(m.styleAt(6).bold); }},
        MarkupCase{"value on a closing tag stays", "</b=1>x", "</b=1>x", nullptr},
        MarkupCase{"invalid UTF-8 reads as replacement", "a\xff" "b", "a\xEF\xBF\xBD" "b", nullptr},
        MarkupCase{"CR LF reads as LF", "a\r\nb", "a\nb", nullptr}));

TEST(Markup, PlainModeKeepsTagsAsText) {
  const MarkupText m = parseMarkup("<b>x</b>", MarkupMode::Plain);
  EXPECT_EQ(utf16ToUtf8(m.text), "<b>x</b>");
  // Index 3 is the "x" between the tags, which would be bold if the tag had been read as well as
  // kept.
  EXPECT_FALSE(m.styleAt(3).bold);
}

TEST(Markup, SourceOffsetsPointBehindTags) {
  // The offsets count bytes of the UTF-8 source while the text counts UTF-16 units. "a" is byte 3,
  // "é" bytes 4 and 5, the closing tag bytes 6 to 9, which puts "z" at 10 and the end at 11.
  const MarkupText m = parseMarkup("<b>a\xC3\xA9</b>z");  // "aé" bold, then "z"
  ASSERT_EQ(m.text.size(), 3u);
  EXPECT_EQ(m.sourceOffset[0], 3u);  // 'a' after "<b>"
  EXPECT_EQ(m.sourceOffset[1], 4u);  // 'é' (two bytes)
  EXPECT_EQ(m.sourceOffset[2], 10u); // 'z' after "</b>"
  EXPECT_EQ(m.sourceOffset[3], 11u); // the end
}

TEST(Markup, StylesAreShared) {
  const MarkupText m = parseMarkup("<b>a</b>b<b>c</b>d");
  // Four runs need two entries, plain and bold: the second bold run reuses the entry of the first.
  EXPECT_EQ(m.styles.size(), 2u);
  EXPECT_EQ(m.styleIndex[0], m.styleIndex[2]);
  // Entry 0 is the plain style, even though the text starts with a bold character.
  EXPECT_EQ(m.styleIndex[1], 0u);
}

}  // namespace
}  // namespace engine
