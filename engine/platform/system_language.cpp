/*
 * Reduces locale names from several sources to one short language tag. Each source ends in
 * languageTagFromLocale, which splits a name into subtags and keeps the language, plus a script or
 * region for Chinese. An empty string means "nothing usable here" throughout, so systemLanguage
 * can go down its sources and take the first tag that isn't empty.
 */
#include "engine/platform/system_language.h"

#include "engine/base/app_identity.h"
#include "engine/base/log.h"

#include <SDL_locale.h>
#include <SDL_stdinc.h>

#include <cctype>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

// True for an empty string, so callers check the length too. The cast matters because std::isalpha
// is undefined for negative values, which a plain char can hold for non-ASCII bytes.
bool allLetters(std::string_view s) {
  for (char c : s) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool allDigits(std::string_view s) {
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string lower(std::string_view s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string upper(std::string_view s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The subtags of a locale name, without its encoding (".UTF-8") and modifier ("@latin").
std::vector<std::string_view> subtags(std::string_view locale) {
  const std::size_t end = locale.find_first_of(".@");
  if (end != std::string_view::npos) locale = locale.substr(0, end);
  std::vector<std::string_view> parts;
  // Runs at least once, so even an empty name gives one (empty) part and parts.front() is valid.
  // "zh-Hant-TW" gives "zh", "Hant", "TW". The parts are views into the caller's characters and
  // must not outlive them.
  while (true) {
    const std::size_t sep = locale.find_first_of("-_");
    parts.push_back(locale.substr(0, sep));
    if (sep == std::string_view::npos) break;
    locale.remove_prefix(sep + 1);
  }
  return parts;
}

// The script ("Hant") or, without one, the region ("TW") of a Chinese locale; empty if neither.
std::string chineseVariant(const std::vector<std::string_view>& parts) {
  std::string region;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    // A script ends the search at once, even after a region was seen, because it names the
    // characters directly. "HANT" comes out as "Hant".
    if (part.size() == 4 && allLetters(part)) {
      std::string script = lower(part);
      script[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(script[0])));
      return script;
    }
    // Only the first region counts. In "zh-yue-HK", "yue" is neither a script nor a region and is
    // passed over, leaving "HK".
    if (region.empty() && ((part.size() == 2 && allLetters(part)) ||
                           (part.size() == 3 && allDigits(part)))) {
      region = upper(part);
    }
  }
  return region;
}

std::string fromPreferredLocales() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales == nullptr) return {};
  std::string tag;
  // SDL ends the array with an entry whose language is null. Entries that give no tag are passed
  // over.
  for (const SDL_Locale* l = locales; l->language != nullptr && tag.empty(); ++l) {
    std::string name = l->language;
    if (l->country != nullptr) {
      name += '_';
      name += l->country;
    }
    tag = languageTagFromLocale(name);
  }
  // The tag is a string of its own, so it outlives SDL's array.
  SDL_free(locales);
  return tag;
}

// An unset variable is caught here because std::string must not be built from a null pointer.
std::string fromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  return value == nullptr ? std::string() : languageTagFromLocale(value);
}

}  // namespace

// "pt_BR.UTF-8" becomes "pt", "zh_tw" becomes "zh-TW".
std::string languageTagFromLocale(std::string_view locale) {
  const std::vector<std::string_view> parts = subtags(locale);
  const std::string_view language = parts.front();
  // ISO 639 codes have two or three letters, which also rules out "C" and "POSIX".
  if (language.size() < 2 || language.size() > 3 || !allLetters(language)) return {};
  std::string tag = lower(language);
  if (tag == "zh") {
    const std::string variant = chineseVariant(parts);
    if (!variant.empty()) tag += "-" + variant;
  }
  return tag;
}

std::string systemLanguage() {
  const std::string overrideName = AppIdentity::current().variable("LANGUAGE");
  // A variable set to nothing counts as unset and causes no warning.
  if (const char* forced = std::getenv(overrideName.c_str()); forced != nullptr && *forced != '\0') {
    std::string tag = languageTagFromLocale(forced);
    if (!tag.empty()) return tag;
    log::warnOnce(overrideName, overrideName + "=\"" + forced +
                      "\" names no language (expected a code such as \"ja\" or \"zh-Hant\"); "
                      "using the device's language");
  }
  if (std::string tag = fromPreferredLocales(); !tag.empty()) return tag;
  // A value without a language doesn't stop the search: LC_ALL=C with LANG=ja_JP.UTF-8 gives "ja".
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (std::string tag = fromEnvironment(variable); !tag.empty()) return tag;
  }
  return "en";
}

}  // namespace engine
