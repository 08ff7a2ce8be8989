#pragma once
// VLRLang: every text the program builds in code, in the eight interface languages.
//
// Each function takes the language index first (the stored integer "Lang") and returns a new
// UTF-8 text, or a new array of texts, on every call. Any index outside 1..7 reads as English.
// Texts carry the tags of the rich-text label toolkit ("<line-height=120%>", "<size=75%>",
// "<s>", "<b>", "<color=#rrggbb>", "<sprite=0>" for the star icon) and line breaks; they are
// part of the text and are kept exactly.
//
// Sections:
//   1. Language indexes
//   2. Single texts
//   3. Texts with a number or a name
//   4. Arrays of texts
//   5. The device's language

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VLRLang {

// 1. Language indexes ---------------------------------------------------------------------

// The values stored in "Lang".
enum Language : int {
  English = 0,
  Chinese = 1,  // simplified characters
  Japanese = 2,
  Russian = 3,
  Spanish = 4,
  Thai = 5,
  French = 6,
  Korean = 7,
};

inline constexpr int languageCount = 8;

// The stored-settings key of the interface language.
inline constexpr char langKey[] = "Lang";

// The index the texts are taken from: lang itself for 1..7, English for anything else.
constexpr int effectiveLanguage(int lang) {
  return lang >= 1 && lang < languageCount ? lang : English;
}

// 2. Single texts -------------------------------------------------------------------------

// The photo half of the camera tab's photo/GIF switch.
std::string Photo(int lang);
// The label of the stars page's watch-video button (after the "10" star line).
std::string WatchVideo(int lang);
// The stars page's label while the stored balance cannot be read.
std::string StarsUnavailable(int lang);
// Confirm labels of the notes editor, the new-portrait panel and notifications.
std::string OK(int lang);
// Prefix of the message for a picture file that can no longer be read; the file name follows.
std::string CantFind(int lang);
// Prefix of the message for a chosen picture that cannot be used (not a picture, cut short,
// too large); the file name follows.
std::string CantUse(int lang);
// Option tab labels of the colour panel.
std::string Transform(int lang);
std::string Color(int lang);
std::string Pattern(int lang);

// 3. Texts with a number or a name --------------------------------------------------------

// The buy button's label of an item that costs `stars`, given the current balance (the
// caller passes FaceManager's starCount). A balance that covers the price offers the
// purchase at that price; a short balance strikes "buy" through and names the missing stars.
std::string BUY(int lang, std::uint32_t stars, std::uint32_t balance);
// The notification for a bought picture that cannot be stored because the device is full.
// The picture is named as spriteName + ".png".
std::string NotEnoughMemory(int lang, std::string_view spriteName);
// The tail of the notification for a picture that cannot be downloaded; the caller puts the
// error text in front, so it starts with ": " (or the full-width colon).
std::string DownloadFailed(int lang, std::string_view spriteName);

// 4. Arrays of texts ----------------------------------------------------------------------

// {miscellaneous, hand}
std::vector<std::string> MiscHand(int lang);
// {light, dark}
std::vector<std::string> LightDark(int lang);
// {bottom, top}
std::vector<std::string> BottomTop(int lang);
// {left, right}
std::vector<std::string> LeftRight(int lang);
// {Pattern(lang), background}
std::vector<std::string> PatternBG(int lang);
// {top left, top right, bottom left, bottom right}
std::vector<std::string> BottomTopLeftRight(int lang);
// The four speech-bubble lines of the first-run tutorial.
std::vector<std::string> IntroPhrases(int lang);
// The five names of the menu's main tabs.
std::vector<std::string> TabDescriptors(int lang);

// 5. The device's language ----------------------------------------------------------------

// The language index for a device language tag such as "ru", "zh-Hant", "zh_TW" or
// "fr-CA": matched by its primary language subtag, case-insensitively; 0 for any language
// without its own texts. Every form of Chinese maps to the simplified-Chinese texts.
int languageIndexFor(std::string_view languageTag);

// Stores the index of the device's language (engine::systemLanguage) in "Lang". Called once
// at the first run; the caller commits the stored settings.
void SetLanguage();

}  // namespace VLRLang
