#pragma once
// The language the person using the device reads, for choosing the interface language.

#include <string>
#include <string_view>

namespace engine {

// The device's language as an ISO 639-1 code ("en", "ja", "ru", ...); for Chinese followed by
// the script, or else the region, when known ("zh-Hans", "zh-Hant", "zh-TW", "zh-CN"), since
// that tells simplified from traditional characters. Looked up in this order, the first that
// names a language wins: the <ENV>_LANGUAGE environment variable, <ENV> being the program's
// AppIdentity::envPrefix (an override for tests and for people who want another language), the user's preferred locales as SDL reports them,
// then $LC_ALL, $LC_MESSAGES and $LANG. "en" when none does. SDL need not be initialised.
std::string systemLanguage();

// The language tag of one locale name in the form systemLanguage returns: POSIX names
// ("ru_RU.UTF-8", "sr_RS@latin") and BCP 47 tags ("zh-Hant-TW", "fr-CA") alike. Empty when the
// name carries no language, as "", "C", "C.UTF-8" and "POSIX" do.
std::string languageTagFromLocale(std::string_view locale);

}  // namespace engine
