// Choosing the interface language from the device's language at the first run.

#include "src/lang/vlr_lang.h"

#include "engine/base/log.h"
#include "engine/io/prefs.h"
#include "engine/platform/system_language.h"

#include <array>
#include <cctype>
#include <string>

namespace VLRLang {
namespace {

struct LanguageMatch {
  std::string_view code;  // ISO 639-1, lower case
  Language index;
};

// Languages with their own texts; every other language reads the English texts.
constexpr std::array<LanguageMatch, 7> ownTexts = {{
    {"zh", Chinese},
    {"ja", Japanese},
    {"ru", Russian},
    {"es", Spanish},
    {"th", Thai},
    {"fr", French},
    {"ko", Korean},
}};

}  // namespace

int languageIndexFor(std::string_view languageTag) {
  std::string primary;
  for (char c : languageTag) {
    if (c == '-' || c == '_' || c == '.' || c == '@') break;
    primary += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const LanguageMatch& match : ownTexts) {
    if (primary == match.code) return match.index;
  }
  return English;
}

void SetLanguage() {
  const std::string device = engine::systemLanguage();
  const int index = languageIndexFor(device);
  engine::log::info("device language {} -> interface language {}", device, index);
  engine::Prefs::setInt(langKey, index);
}

}  // namespace VLRLang
