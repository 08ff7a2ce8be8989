// The text tables: chosen texts per language, the English fallback and the shape of arrays.

#include "src/lang/vlr_lang.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Text = std::function<std::string(int)>;
using Texts = std::function<std::vector<std::string>(int)>;

// Wraps a text function so that it takes the language index alone, which lets one loop call them
// all; the name is only for failure messages.
struct NamedText {
  const char* name;
  Text text;
};
// The same for functions returning several texts. `length` is the number of entries expected in
// each language.
struct NamedTexts {
  const char* name;
  Texts texts;
  std::size_t length;
};

// Every function, with the fixed arguments used for the ones that take more than a language.
const std::vector<NamedText>& allTexts() {
  // BUY is listed twice because it has two wordings: a balance of 45 covers the price of 30, while
  // 12 leaves 18 stars missing. A new text function has to be added here to be covered by the
  // fallback and UTF-8 tests.
  static const std::vector<NamedText> texts = {
      {"Photo", VLRLang::Photo},
      {"WatchVideo", VLRLang::WatchVideo},
      {"StarsUnavailable", VLRLang::StarsUnavailable},
      {"OK", VLRLang::OK},
      {"CantFind", VLRLang::CantFind},
      {"Transform", VLRLang::Transform},
      {"Color", VLRLang::Color},
      {"Pattern", VLRLang::Pattern},
      {"BUY affordable", [](int l) { return VLRLang::BUY(l, 30, 45); }},
      {"BUY short", [](int l) { return VLRLang::BUY(l, 30, 12); }},
      {"NotEnoughMemory", [](int l) { return VLRLang::NotEnoughMemory(l, "HAmilk"); }},
      {"DownloadFailed", [](int l) { return VLRLang::DownloadFailed(l, "HAmilk"); }},
  };
  return texts;
}

const std::vector<NamedTexts>& allArrays() {
  // The lengths are written out by hand, so a language whose array gained or lost an entry is
  // caught.
  static const std::vector<NamedTexts> arrays = {
      {"MiscHand", VLRLang::MiscHand, 2},
      {"LightDark", VLRLang::LightDark, 2},
      {"BottomTop", VLRLang::BottomTop, 2},
      {"LeftRight", VLRLang::LeftRight, 2},
      {"PatternBG", VLRLang::PatternBG, 2},
      {"BottomTopLeftRight", VLRLang::BottomTopLeftRight, 4},
      {"IntroPhrases", VLRLang::IntroPhrases, 4},
      {"TabDescriptors", VLRLang::TabDescriptors, 5},
  };
  return arrays;
}

// A broken literal (a stray byte, a cut multi-byte sequence) shows as garbage in the label.
bool isValidUtf8(const std::string& s) {
  // Walks the string one character at a time: the lead byte's high bits tell how many continuation
  // bytes follow, and the remaining bits start the code point. An empty string passes, so callers
  // check for emptiness themselves.
  std::size_t i = 0;
  while (i < s.size()) {
    // Plain char may be signed, in which case a byte such as 0xE0 would be negative and pass the
    // ASCII test below.
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      // Reached by a continuation byte where a character should start (0x80 to 0xBF) and by 0xF8
      // and above, which begin no valid sequence.
      return false;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
      // The bound is checked before the byte is read. For the two bytes E0 B8 a third is expected;
      // at k = 2 the index equals the size and the string is refused.
      if (i + k >= s.size()) return false;
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits. For C3 A9 the lead leaves 3, and 3 shifted by six
      // plus 0x29 gives 0xE9.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Indexed by the number of continuation bytes: the smallest code point that needs that length.
    // Anything lower is an overlong form; C0 AF decodes to 0x2F, below 0x80. Surrogates and values
    // above 0x10FFFF are refused too, although their bytes are well formed.
    const std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// One cell of the text table: a function, a language and the exact text expected.
struct SpotCheck {
  const char* name;
  Text text;
  int lang;
  std::string expected;
};

TEST(VLRLangTexts, SingleTextsMatchTheTableIncludingTagsAndLineBreaks) {
  // The comparison is byte for byte, so trailing spaces and line breaks count: "Can't find " ends
  // with a space in English and Korean but not in Japanese.
  const std::vector<SpotCheck> cases = {
      {"Photo", VLRLang::Photo, VLRLang::English, "photo"},
      {"Photo", VLRLang::Photo, VLRLang::Thai, "ภาพถ่าย"},
      {"Photo", VLRLang::Photo, VLRLang::Korean, "사진"},
      {"WatchVideo", VLRLang::WatchVideo, VLRLang::English, "watch\n<line-height=120%>video\n"},
      {"WatchVideo", VLRLang::WatchVideo, VLRLang::Japanese, "ビデオ\n<line-height=110%>を見る\n"},
      {"WatchVideo", VLRLang::WatchVideo, VLRLang::Thai, "ดูดูวีดีโอ\n<line-height=100%>\n"},
      {"WatchVideo", VLRLang::WatchVideo, VLRLang::French,
       "<size=80%>regarder la\nvidéo<line-height=110%></size>\n"},
      {"WatchVideo", VLRLang::WatchVideo, VLRLang::Spanish, "ver\n<line-height=140%>video\n"},
      {"OK", VLRLang::OK, VLRLang::English, "Ok"},
      {"OK", VLRLang::OK, VLRLang::Russian, "ОК"},  // Cyrillic letters
      {"OK", VLRLang::OK, VLRLang::French, "bien"},
      {"OK", VLRLang::OK, VLRLang::Chinese, "确定"},
      {"CantFind", VLRLang::CantFind, VLRLang::English, "Can't find "},
      {"CantFind", VLRLang::CantFind, VLRLang::Japanese, "見つけることができません"},
      {"CantFind", VLRLang::CantFind, VLRLang::Korean, "찾을 수 없습니다 "},
      {"Transform", VLRLang::Transform, VLRLang::Russian, "менять"},
      {"Transform", VLRLang::Transform, VLRLang::French, "transformer"},
      {"Color", VLRLang::Color, VLRLang::French, "Couleur"},
      {"Color", VLRLang::Color, VLRLang::Spanish, "color"},
      {"Pattern", VLRLang::Pattern, VLRLang::Spanish, "patrón"},
      {"Pattern", VLRLang::Pattern, VLRLang::Japanese, "模様"},
  };
  for (const SpotCheck& c : cases) {
    EXPECT_EQ(c.text(c.lang), c.expected) << c.name << " in language " << c.lang;
  }
}

// One purchase button: the price and balance in stars and the whole label expected for them.
struct BuyCase {
  int lang;
  std::uint32_t price;
  std::uint32_t balance;
  std::string expected;
};

TEST(VLRLangTexts, BuyOffersThePriceOrNamesTheMissingStars) {
  // With a balance at or above the price the label names the price; otherwise it names the
  // difference, so 15 against 3 asks for 12. Where the number stands in the sentence depends on
  // the language, so the full strings are compared.
  const std::vector<BuyCase> cases = {
      // A balance equal to the price offers the purchase.
      {VLRLang::English, 40, 40, "buy for <sprite=0>40"},
      {VLRLang::English, 40, 100, "buy for <sprite=0>40"},
      // One star short strikes "buy" through and asks for 1 more.
      {VLRLang::English, 40, 39, "<s>buy</s>\n<size=75%>get<sprite=0>1 more to buy"},
      {VLRLang::English, 25, 0, "<s>buy</s>\n<size=75%>get<sprite=0>25 more to buy"},
      {VLRLang::Chinese, 15, 20, "购买<sprite=0>15美元"},
      {VLRLang::Chinese, 15, 5, "<s>购买</s>\n<size=75%>再买<sprite=0>10个"},
      {VLRLang::Japanese, 15, 15, "<sprite=0>15のために購入"},
      {VLRLang::Japanese, 15, 3,
       "<s>購入</s>\n<size=75%>買うためにさらに<sprite=0>12つを得る"},
      {VLRLang::Russian, 15, 14, "<s>купить</s>\n<size=75%>получить еще <sprite=0>1 купить"},
      {VLRLang::Spanish, 8, 9, "comprar por <sprite=0>8"},
      {VLRLang::Thai, 8, 2, "<s>ซื้อ</s>\n<size=75%>รับอีก <sprite=0>6 ซื้อ"},
      {VLRLang::French, 8, 2, "<s>acheter</s>\n<size=75%>en acheter <sprite=0>6 de plus"},
      {VLRLang::Korean, 50, 60, "<sprite=0>50 달러에 사다"},
      {VLRLang::Korean, 50, 10,
       "<s>사다</s>\n<size=75%>구매하기 위해 <sprite=0>40 번 더 얻으십시오."},
      // The balance is unsigned 32-bit: the missing amount never wraps.
      {VLRLang::English, UINT32_MAX, 0,
       "<s>buy</s>\n<size=75%>get<sprite=0>4294967295 more to buy"},
      {VLRLang::English, 0, 0, "buy for <sprite=0>0"},
  };
  for (const BuyCase& c : cases) {
    EXPECT_EQ(VLRLang::BUY(c.lang, c.price, c.balance), c.expected)
        << "language " << c.lang << ", price " << c.price << ", balance " << c.balance;
  }
}

TEST(VLRLangTexts, DownloadMessagesNameThePictureFile) {
  // The picture is passed without an extension and the message adds ".png" itself.
  EXPECT_EQ(VLRLang::NotEnoughMemory(VLRLang::English, "HApaw"),
            "Out of memory: Could not download HApaw.png. Free space to buy.");
  EXPECT_EQ(VLRLang::NotEnoughMemory(VLRLang::Japanese, "HApaw"),
            "メモリ不足：スペースが解放されるまで、HApaw.pngは接続する必要があります。");

  // These messages start with a colon, which is the full-width form in Chinese and Japanese.
  const std::vector<std::pair<int, std::string>> failed = {
      {VLRLang::English, ": Could not download HApaw.png."},
      {VLRLang::Chinese, "：无法下载HApaw.png。"},
      {VLRLang::Japanese, "：HApaw.pngをダウンロードできませんでした。"},
      {VLRLang::Russian, ": Не удалось загрузить HApaw.png."},
      {VLRLang::Spanish, ": No se pudo descargar HApaw.png."},
      {VLRLang::Thai, ": ไม่สามารถดาวน์โหลด HApaw.png."},
      {VLRLang::French, ": Impossible de télécharger HApaw.png."},
      {VLRLang::Korean, ": HApaw.png를 다운로드 할 수 없습니다."},
  };
  for (const auto& [lang, expected] : failed) {
    EXPECT_EQ(VLRLang::DownloadFailed(lang, "HApaw"), expected) << "language " << lang;
  }

  // Every language names the file exactly once, whatever the wording around it.
  for (int lang = 0; lang < VLRLang::languageCount; ++lang) {
    const std::string text = VLRLang::NotEnoughMemory(lang, "HApaw");
    const std::size_t at = text.find("HApaw.png");
    // This has to stop the test: with npos, the search below would start at npos + 1, which wraps
    // to 0.
    ASSERT_NE(at, std::string::npos) << "language " << lang << ": " << text;
    EXPECT_EQ(text.find("HApaw.png", at + 1), std::string::npos) << "language " << lang;
  }
}

// `expected` is the whole array, so a missing, extra or swapped entry fails.
struct ArrayCheck {
  const char* name;
  Texts texts;
  int lang;
  std::vector<std::string> expected;
};

TEST(VLRLangTexts, ArraysMatchTheTableInOrder) {
  // BottomTopLeftRight lists the corners with the top row first, left before right, despite the
  // order in its name.
  const std::vector<ArrayCheck> cases = {
      {"MiscHand", VLRLang::MiscHand, VLRLang::English, {"misc", "hand"}},
      {"MiscHand", VLRLang::MiscHand, VLRLang::Japanese, {"その他", "ハンド"}},
      {"LightDark", VLRLang::LightDark, VLRLang::English, {"light", "dark"}},
      {"LightDark", VLRLang::LightDark, VLRLang::French, {"lumière", "foncé"}},
      {"BottomTop", VLRLang::BottomTop, VLRLang::English, {"bottom", "top"}},
      {"BottomTop", VLRLang::BottomTop, VLRLang::Russian, {"ниже", "Вверх"}},
      {"LeftRight", VLRLang::LeftRight, VLRLang::English, {"left", "right"}},
      {"LeftRight", VLRLang::LeftRight, VLRLang::Korean, {"왼쪽", "권리"}},
      {"LeftRight", VLRLang::LeftRight, VLRLang::Thai, {"ไปทางซ้าย", "ทางขวา"}},
      {"PatternBG", VLRLang::PatternBG, VLRLang::English, {"pattern", "bg"}},
      {"PatternBG", VLRLang::PatternBG, VLRLang::Spanish, {"patrón", "ambiente"}},
      {"PatternBG", VLRLang::PatternBG, VLRLang::French, {"modèle", "scène"}},
      {"BottomTopLeftRight", VLRLang::BottomTopLeftRight, VLRLang::English,
       {"top left", "top right", "bottom left", "bottom right"}},
      {"BottomTopLeftRight", VLRLang::BottomTopLeftRight, VLRLang::Japanese,
       {"左上", "右上", "左下", "右下"}},
      {"BottomTopLeftRight", VLRLang::BottomTopLeftRight, VLRLang::Russian,
       {"верхний левый", "правом верхнем", "Нижняя левая", "внизу справа"}},
      {"IntroPhrases", VLRLang::IntroPhrases, VLRLang::English,
       {"hello hello~", "tap once to look", "tap twice to change things up!",
        "that's it; have fun! :D"}},
      {"IntroPhrases", VLRLang::IntroPhrases, VLRLang::Japanese,
       {"こんにちは~", "見るためにタップ", "ダブルタップしてメニューを開",
        "それでおしまい！ 楽しむ！:D"}},
      {"TabDescriptors", VLRLang::TabDescriptors, VLRLang::English,
       {"customize", "take photo", "randomize", "save/\nload", "about/\noptions"}},
      {"TabDescriptors", VLRLang::TabDescriptors, VLRLang::Russian,
       {"настрой", "Фотографировать", "рандомизация", "сохрани/\nзагрузи",
        "Помощь/\nнастройки"}},
  };
  for (const ArrayCheck& c : cases) {
    EXPECT_EQ(c.texts(c.lang), c.expected) << c.name << " in language " << c.lang;
  }
  // The Korean entry is a single word without the slash and line break of the English one. The
  // checked access throws if the array is too short.
  EXPECT_EQ(VLRLang::TabDescriptors(VLRLang::Korean).at(4), "옵션");
}

// The word is returned by two functions, so a translation changed in one must be changed in the
// other as well.
TEST(VLRLangTexts, PatternBGStartsWithPatternInEveryLanguage) {
  for (int lang = 0; lang < VLRLang::languageCount; ++lang) {
    EXPECT_EQ(VLRLang::PatternBG(lang).at(0), VLRLang::Pattern(lang)) << "language " << lang;
  }
}

TEST(VLRLangTexts, IndexesOutsideOneToSevenReadAsEnglish) {
  // Covers the values next to the valid range, -1 and 8, and the extremes of int, where an
  // unchecked table access would read out of bounds.
  for (int lang : {-1, 8, 9, 100, INT_MIN, INT_MAX}) {
    for (const NamedText& t : allTexts()) {
      EXPECT_EQ(t.text(lang), t.text(VLRLang::English)) << t.name << " with index " << lang;
    }
    for (const NamedTexts& a : allArrays()) {
      EXPECT_EQ(a.texts(lang), a.texts(VLRLang::English)) << a.name << " with index " << lang;
    }
    EXPECT_EQ(VLRLang::effectiveLanguage(lang), VLRLang::English);
  }
  // The highest and lowest translated indexes must come through unchanged, which guards against a
  // range check that is one too narrow.
  EXPECT_EQ(VLRLang::effectiveLanguage(7), VLRLang::Korean);
  EXPECT_EQ(VLRLang::effectiveLanguage(1), VLRLang::Chinese);
}

TEST(VLRLangTexts, EveryLanguageHasEveryTextAsValidUtf8) {
  for (int lang = 0; lang < VLRLang::languageCount; ++lang) {
    for (const NamedText& t : allTexts()) {
      const std::string text = t.text(lang);
      // Checked apart from the encoding because an empty string counts as valid UTF-8.
      EXPECT_FALSE(text.empty()) << t.name << " in language " << lang;
      EXPECT_TRUE(isValidUtf8(text)) << t.name << " in language " << lang;
    }
    for (const NamedTexts& a : allArrays()) {
      const std::vector<std::string> texts = a.texts(lang);
      // A wrong count ends the test here, and the message names the array and the language.
      ASSERT_EQ(texts.size(), a.length) << a.name << " in language " << lang;
      for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_FALSE(texts[i].empty()) << a.name << "[" << i << "] in language " << lang;
        EXPECT_TRUE(isValidUtf8(texts[i])) << a.name << "[" << i << "] in language " << lang;
      }
    }
  }
}

// Tests the checker itself; if it accepted everything, the test above would prove nothing about
// the texts.
TEST(VLRLangTexts, ValidatorRejectsBrokenUtf8) {
  // Mixes lengths: Thai and Korean letters take three bytes, Cyrillic two and the spaces one.
  EXPECT_TRUE(isValidUtf8("ภาพถ่าย 사진 Фото"));
  EXPECT_FALSE(isValidUtf8(std::string("\xE0\xB8", 2)));       // cut sequence
  EXPECT_FALSE(isValidUtf8(std::string("a\x80", 2)));          // stray continuation byte
  EXPECT_FALSE(isValidUtf8(std::string("\xC0\xAF", 2)));       // overlong form
}

}  // namespace
