// Font discovery and fallback: every script of the interface gets a face that has it, the
// regional form of ideographs follows the language, and bold uses real bold faces.
#include "engine/text/font_library.h"
#include "engine/text/markup.h"
#include "engine/text/text_shaper.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

// One request to the library, a character with its weight and regional form, and the family that
// must answer it.
struct FallbackCase {
  const char* name;
  char32_t c;
  bool bold;
  CjkForm form;
  const char* family;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// FallbackCase. Failures then show the row's name instead of raw bytes.
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class FontFallback : public testing::TestWithParam<FallbackCase> {};

TEST_P(FontFallback, PicksTheFamilyOfTheScript) {
  const FallbackCase& c = GetParam();
  // The last argument is the face of the neighbouring text. Null means there is none, so the
  // choice rests on the character, weight and form alone.
  const FaceChoice choice = FontLibrary::shared().faceFor(c.c, c.bold, c.form, nullptr);
  ASSERT_NE(choice.face, nullptr);
  EXPECT_EQ(choice.face->family(), c.family);
  EXPECT_TRUE(choice.face->has(c.c));
  // Every family used has a real bold face.
  EXPECT_EQ(choice.face->isBold(), c.bold);
  // The flag is expected to be false in the bold rows too, because a real bold face needs no
  // emboldening.
  EXPECT_FALSE(choice.syntheticBold);
}

// The Latin, Cyrillic and Thai rows also pass a CJK form and still expect their own family, so the
// form must not pull other scripts into a CJK face.
INSTANTIATE_TEST_SUITE_P(
    Scripts, FontFallback,
    testing::Values(FallbackCase{"Latin", U'A', false, CjkForm::Simplified, "Noto Sans"},
                    FallbackCase{"Latin bold", U'A', true, CjkForm::Simplified, "Noto Sans"},
                    FallbackCase{"Cyrillic", U'Я', false, CjkForm::Simplified, "Noto Sans"},
                    FallbackCase{"Spanish accent", U'ñ', false, CjkForm::Simplified, "Noto Sans"},
                    FallbackCase{"Thai", U'ก', false, CjkForm::Simplified, "Noto Sans Thai"},
                    FallbackCase{"Thai bold", U'ก', true, CjkForm::Simplified, "Noto Sans Thai"},
                    FallbackCase{"Chinese", U'视', false, CjkForm::Simplified, "Noto Sans CJK SC"},
                    FallbackCase{"Japanese kanji", U'見', false, CjkForm::Japanese, "Noto Sans CJK JP"},
                    FallbackCase{"Japanese kana", U'ビ', false, CjkForm::Japanese, "Noto Sans CJK JP"},
                    FallbackCase{"Korean", U'사', false, CjkForm::Korean, "Noto Sans CJK KR"},
                    FallbackCase{"Korean bold", U'사', true, CjkForm::Korean, "Noto Sans CJK KR"},
                    FallbackCase{"Traditional", U'變', false, CjkForm::Traditional, "Noto Sans CJK TC"}));

TEST(FontLibrary, MainFaceIsNotoSans) {
  auto regular = FontLibrary::shared().primary(false);
  // On failure the result carries an error text, which is printed here before anything
  // dereferences it.
  ASSERT_TRUE(regular) << regular.error();
  EXPECT_EQ((*regular)->family(), "Noto Sans");
  EXPECT_FALSE((*regular)->isBold());
  auto bold = FontLibrary::shared().primary(true);
  ASSERT_TRUE(bold) << bold.error();
  EXPECT_TRUE((*bold)->isBold());
  EXPECT_GT((*regular)->metrics().ascender, 0.5f);
  // The descender is a positive distance below the baseline, not a negative coordinate as in
  // FreeType.
  EXPECT_GT((*regular)->metrics().descender, 0.1f);
}

TEST(FontLibrary, PunctuationStaysInTheFaceOfItsNeighbours) {
  FontLibrary& fonts = FontLibrary::shared();
  const FontFace* cjk = fonts.faceFor(U'视', false, CjkForm::Simplified, nullptr).face;
  const FontFace* thai = fonts.faceFor(U'ก', false, CjkForm::Simplified, nullptr).face;
  // The main face could supply this mark too, as the last check shows, but the neighbour's face
  // wins. Comparing pointers demands the very same face object, not just the same family.
  EXPECT_EQ(fonts.faceFor(U'!', false, CjkForm::Simplified, cjk).face, cjk);
  EXPECT_EQ(fonts.faceFor(U' ', false, CjkForm::Simplified, thai).face, thai);
  // Without a neighbour, punctuation comes from the main face.
  EXPECT_EQ(fonts.faceFor(U'!', false, CjkForm::Simplified, nullptr).face->family(), "Noto Sans");
}

TEST(FontLibrary, OtherScriptsComeFromAnyInstalledFontAndBoldIsSynthesisedWhereMissing) {
  // Cuneiform is in none of the listed families; fontconfig finds the one font that has it,
  // which has no bold face.
  const FaceChoice regular = FontLibrary::shared().faceFor(U'\U00012000', false, CjkForm::Simplified, nullptr);
  ASSERT_NE(regular.face, nullptr);
  EXPECT_EQ(regular.face->family(), "Noto Sans Cuneiform");
  // The bold request falls back to a regular face and sets the flag, which tells the user of the
  // face to embolden the glyphs.
  const FaceChoice bold = FontLibrary::shared().faceFor(U'\U00012000', true, CjkForm::Simplified, nullptr);
  ASSERT_NE(bold.face, nullptr);
  EXPECT_FALSE(bold.face->isBold());
  EXPECT_TRUE(bold.syntheticBold);
  // Emboldened glyphs move the pen on a little further.
  const ShapedText plain = TextShaper::shape(std::make_shared<MarkupText>(parseMarkup("\U00012000")), false, "");
  // The text is the same as above and only the bold argument differs, so any change in advance
  // comes from the emboldening.
  const ShapedText heavy = TextShaper::shape(std::make_shared<MarkupText>(parseMarkup("\U00012000")), true, "");
  ASSERT_EQ(heavy.glyphs.size(), 1u);
  EXPECT_TRUE(heavy.glyphs[0].syntheticBold);
  // The pen moves on by an extra 1/24, about 0.0417: a plain advance of 0.8 would become 0.8417.
  EXPECT_NEAR(heavy.glyphs[0].advance, plain.glyphs[0].advance + 1.0f / 24.0f, 1e-4f);
}

TEST(FontLibrary, LanguageTagsChooseTheRegionalForm) {
  EXPECT_EQ(cjkFormOf("ja"), CjkForm::Japanese);
  EXPECT_EQ(cjkFormOf("ja-JP"), CjkForm::Japanese);
  EXPECT_EQ(cjkFormOf("ko"), CjkForm::Korean);
  EXPECT_EQ(cjkFormOf("zh"), CjkForm::Simplified);
  EXPECT_EQ(cjkFormOf("zh-Hans-CN"), CjkForm::Simplified);
  // A region alone is enough to select the traditional form, and so is the script subtag without a
  // region in the next check.
  EXPECT_EQ(cjkFormOf("zh-TW"), CjkForm::Traditional);
  EXPECT_EQ(cjkFormOf("zh-Hant"), CjkForm::Traditional);
  // A language without ideographs of its own gives no form, so the caller has to settle it in
  // another way.
  EXPECT_EQ(cjkFormOf("en"), std::nullopt);
  // The language subtag is compared as a whole; matching only its first two letters would take
  // this for "ja".
  EXPECT_EQ(cjkFormOf("jav"), std::nullopt);  // Javanese is not Japanese
}

// Finds the first glyph whose cluster starts at the given text unit. It returns null when no
// cluster starts there, for example at a combining mark that was joined to its base.
const FontFace* faceOfUnit(const ShapedText& s, std::uint32_t unit) {
  for (const ShapedGlyph& g : s.glyphs) {
    if (g.cluster == unit) return g.face;
  }
  return nullptr;
}

TEST(TextShaper, ItemisesMixedTextByScript) {
  auto markup = std::make_shared<MarkupText>(parseMarkup("Ok 确定 ตกลง Фото"));
  const ShapedText s = TextShaper::shape(markup, false, "");
  ASSERT_TRUE(s.error.empty()) << s.error;
  // The units count from 0 with the spaces included: O is 0, the first Chinese character 3, the
  // first Thai letter 6 and the first Cyrillic letter 11. Each index must start a cluster, since
  // the result is dereferenced at once.
  EXPECT_EQ(faceOfUnit(s, 0)->family(), "Noto Sans");
  EXPECT_EQ(faceOfUnit(s, 3)->family(), "Noto Sans CJK SC");
  EXPECT_EQ(faceOfUnit(s, 6)->family(), "Noto Sans Thai");
  EXPECT_EQ(faceOfUnit(s, 11)->family(), "Noto Sans");
}

TEST(TextShaper, KanaInTheTextMakesIdeographsJapanese) {
  auto markup = std::make_shared<MarkupText>(parseMarkup("ビデオを見る"));
  // Unit 4 is the only ideograph in the text, after four kana. Its face shows which regional form
  // was chosen for the text.
  EXPECT_EQ(faceOfUnit(TextShaper::shape(markup, false, ""), 4)->family(), "Noto Sans CJK JP");
  // An explicit language wins over the guess.
  EXPECT_EQ(faceOfUnit(TextShaper::shape(markup, false, "zh"), 4)->family(), "Noto Sans CJK SC");
}

TEST(TextShaper, ThaiMarksSitOnTheirBase) {
  // ค้ : the tone mark is a separate glyph in the same cluster, with no advance of its own.
  auto markup = std::make_shared<MarkupText>(parseMarkup("ค้น"));
  const ShapedText s = TextShaper::shape(markup, false, "th");
  // The text has three units, the base, its tone mark and a second consonant, and each gives one
  // glyph. The first two share cluster 0.
  ASSERT_EQ(s.glyphs.size(), 3u);
  EXPECT_EQ(s.glyphs[0].cluster, 0u);
  EXPECT_EQ(s.glyphs[1].cluster, 0u);
  EXPECT_GT(s.glyphs[0].advance, 0.3f);
  EXPECT_FLOAT_EQ(s.glyphs[1].advance, 0.0f);
  EXPECT_EQ(s.glyphs[1].face->family(), "Noto Sans Thai");
}

TEST(TextShaper, BoldTagUsesTheBoldFace) {
  auto markup = std::make_shared<MarkupText>(parseMarkup("a<b>a</b>"));
  const ShapedText s = TextShaper::shape(markup, false, "");
  // Two glyphs for two letters: the tags themselves produce none.
  ASSERT_EQ(s.glyphs.size(), 2u);
  EXPECT_FALSE(s.glyphs[0].face->isBold());
  EXPECT_TRUE(s.glyphs[1].face->isBold());
  // The bold letter is wider, so line widths have to be measured with the face that is really
  // used.
  EXPECT_GT(s.glyphs[1].advance, s.glyphs[0].advance);
}

TEST(TextShaper, SameWordsAreShapedOnce) {
  auto first = std::make_shared<MarkupText>(parseMarkup("cached words 缓存"));
  TextShaper::shape(first, false, "");
  // The counter is a running total that earlier tests may have raised, so the test compares it
  // before and after instead of expecting a fixed number.
  const std::uint64_t before = TextShaper::shapedRunCount();
  // This is a new MarkupText object with equal content, so the reuse must go by the words and not
  // by the pointer.
  auto again = std::make_shared<MarkupText>(parseMarkup("cached words 缓存"));
  const ShapedText s = TextShaper::shape(again, false, "");
  EXPECT_EQ(TextShaper::shapedRunCount(), before);
  EXPECT_FALSE(s.glyphs.empty());
}

}  // namespace
}  // namespace engine
