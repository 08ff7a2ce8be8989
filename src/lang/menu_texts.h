#pragma once
// MenuTexts: the dress-up menu's layout texts in the eight interface languages, which
// LanguageSupport writes into the menu's labels, and the texts the menu shows by page.
//
// Every function takes the language index first (the stored integer "Lang"); any index
// outside 1..7 reads as English. Texts carry rich-text tags and are kept exactly.

#include <array>
#include <string>
#include <vector>

namespace MenuTexts {

// The number of layout texts of one language.
inline constexpr std::size_t kLayoutTextCount = 24;

// The menu's layout texts: [0] the welcome line, [1] to [13] the category names in page
// order, [14] "help/about", [15] "options", [16] "motion", [17] "change theme", [18] the
// hello/about text with its credit line, [19] to [23] the five tab names.
std::vector<std::string> LayoutTexts(int lang);
// The hello/about text: heading, two lines on the gestures, the use of creations, and the
// credit line naming the author with two links (the configuration's "about.*" addresses).
std::string AboutText(int lang);
// The tutorial tip of a category page (0..12); empty for another page number.
std::string TutorialTip(int lang, int page);
// The label of the colour panel's remove button.
std::string Remove(int lang);
// The label of the button that shows every page's tip again.
std::string ShowTipsAgain(int lang);
// The drop-down's options, each language named in its own script, in drop-down order.
std::vector<std::string> LanguageNames();

// Drop-down position <-> language index. A position or index outside 1..7 maps to itself.
int languageForPosition(int position);
int positionForLanguage(int lang);

// Configuration keys and defaults of the credit line.
inline constexpr const char* kProjectUrlKey = "about.project_url";
inline constexpr const char* kSourceUrlKey = "about.source_url";

}  // namespace MenuTexts
