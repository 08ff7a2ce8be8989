// The device's language: reading it from the override, SDL and the locale variables, and
// choosing the interface language from it at the first run.

#include "src/lang/vlr_lang.h"

#include "engine/io/prefs.h"
#include "engine/platform/system_language.h"
#include "tests/support/engine_reset.h"
#include "app/vellory_identity.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Clears every variable the lookup reads and puts the previous values back afterwards.
class LocaleEnvironment : public ::testing::Test {
 protected:
  // The position in this list ties a name to its saved value, so SetUp and TearDown must both walk
  // it in the same order.
  static constexpr std::array<const char*, 6> variables = {
      "VELLORY_LANGUAGE", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "LC_CTYPE"};

  void SetUp() override {
    for (const char* name : variables) {
      const char* value = std::getenv(name);
      // The value is copied because later changes to the environment may invalidate getenv's
      // pointer. The optional keeps "unset" apart from "set but empty".
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    vellory::test::resetEngine();
    engine::AppIdentity::set(velloryIdentity());  // VELLORY_LANGUAGE is the override
  }

  void TearDown() override {
    for (std::size_t i = 0; i < variables.size(); ++i) {
      // A variable that was unset is removed again; setting it to "" would leave a different
      // environment behind.
      if (saved_[i]) {
        setenv(variables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(variables[i]);
      }
    }
    vellory::test::resetEngine();
    // The identity is set for the whole process, so an empty one replaces it before other tests
    // run.
    engine::AppIdentity::set({});
  }

  // The final 1 overwrites an existing value, which lets a test set the same variable twice.
  static void set(const char* name, const char* value) { setenv(name, value, 1); }

 private:
  std::vector<std::optional<std::string>> saved_;
};

// The language comes out in lower case with region, encoding and modifier cut off: "EN_us" gives
// "en". For Chinese a script wins over a region, so "zh-Hant-TW" gives "zh-Hant", and the script's
// case is normalised: "zh-hans" gives "zh-Hans".
TEST(LanguageTagFromLocale, ReducesPosixAndBcp47NamesToTheLanguage) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ru_RU.UTF-8", "ru"},
      {"en_US", "en"},
      {"EN_us", "en"},
      {"fr-CA", "fr"},
      {"sr_RS@latin", "sr"},
      {"fil_PH.UTF-8", "fil"},
      {"ja", "ja"},
      // Chinese keeps its script, or else its region, to tell the characters apart.
      {"zh", "zh"},
      {"zh_TW.UTF-8", "zh-TW"},
      {"zh_CN", "zh-CN"},
      {"zh-hans", "zh-Hans"},
      {"zh-Hant-TW", "zh-Hant"},
      {"zh_HK@stroke", "zh-HK"},
      // Names without a language.
      {"", ""},
      {"C", ""},
      {"C.UTF-8", ""},
      {"POSIX", ""},
      {"12_34", ""},
  };
  for (const auto& [locale, tag] : cases) {
    EXPECT_EQ(engine::languageTagFromLocale(locale), tag) << "locale \"" << locale << "\"";
  }
}

// The whole language part has to match, ignoring case, with "-" or "_" after it: "ZH_hk" is
// Chinese, but "frr" is not French and falls back to English.
TEST(LanguageIndexFor, MapsTheDeviceLanguageToItsTexts) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"en", VLRLang::English},
      {"zh", VLRLang::Chinese},
      {"zh-Hans", VLRLang::Chinese},
      {"zh-Hant", VLRLang::Chinese},  // traditional Chinese reads the simplified texts
      {"zh-TW", VLRLang::Chinese},
      {"ZH_hk", VLRLang::Chinese},
      {"ja", VLRLang::Japanese},
      {"ru", VLRLang::Russian},
      {"es-MX", VLRLang::Spanish},
      {"th", VLRLang::Thai},
      {"fr_CA", VLRLang::French},
      {"ko", VLRLang::Korean},
      {"de", VLRLang::English},
      {"pt-BR", VLRLang::English},
      {"jv", VLRLang::English},
      {"jav", VLRLang::English},  // shares the first letters with "ja" only
      {"frr", VLRLang::English},
      {"", VLRLang::English},
  };
  for (const auto& [tag, index] : cases) {
    EXPECT_EQ(VLRLang::languageIndexFor(tag), index) << "tag \"" << tag << "\"";
  }
}

TEST_F(LocaleEnvironment, OverrideWinsOverTheDeviceLocale) {
  set("LANG", "ru_RU.UTF-8");
  set("LC_ALL", "ko_KR.UTF-8");
  set("VELLORY_LANGUAGE", "zh-Hant");
  // The override's tag comes back with its script, and neither locale variable has a say.
  EXPECT_EQ(engine::systemLanguage(), "zh-Hant");
}

TEST_F(LocaleEnvironment, OverrideThatNamesNoLanguageIsIgnored) {
  set("VELLORY_LANGUAGE", "C");
  set("LANG", "ko_KR.UTF-8");
  // "C" reduces to an empty tag, so the lookup moves on and takes "ko" from LANG.
  EXPECT_EQ(engine::systemLanguage(), "ko");
}

TEST_F(LocaleEnvironment, ReadsThePreferredLocale) {
  set("LANG", "ru_RU.UTF-8");
  EXPECT_EQ(engine::systemLanguage(), "ru");
  set("LANG", "zh_TW.UTF-8");
  // The second answer follows the changed variable, so the language is read anew on each call.
  EXPECT_EQ(engine::systemLanguage(), "zh-TW");
}

TEST_F(LocaleEnvironment, TakesTheFirstPreferredLocaleThatNamesALanguage) {
  // $LANGUAGE is the GNU list of preferred languages; only SDL reads it.
  set("LANGUAGE", "es_ES:en");
  // The list is split at the colons and its first entry, "es_ES", is reduced to "es".
  EXPECT_EQ(engine::systemLanguage(), "es");
  set("LANG", "C.UTF-8");
  set("LANGUAGE", "ko:ja");
  EXPECT_EQ(engine::systemLanguage(), "ko");
}

TEST_F(LocaleEnvironment, FallsBackToTheLocaleVariablesInOrder) {
  // SDL reports "C" here, which names no language.
  set("LANG", "C.UTF-8");
  set("LC_MESSAGES", "fr_FR.UTF-8");
  // LANG yields no language, so LC_MESSAGES answers. Once LC_ALL is set as well, it goes before
  // LC_MESSAGES and the answer turns to "th".
  EXPECT_EQ(engine::systemLanguage(), "fr");
  set("LC_ALL", "th_TH.UTF-8");
  EXPECT_EQ(engine::systemLanguage(), "th");
}

TEST_F(LocaleEnvironment, DefaultsToEnglish) {
  EXPECT_EQ(engine::systemLanguage(), "en");
  set("LANG", "POSIX");
  set("LC_ALL", "");
  // An empty LC_ALL and "POSIX" count as naming no language, the same as having nothing set.
  EXPECT_EQ(engine::systemLanguage(), "en");
}

TEST_F(LocaleEnvironment, SetLanguageStoresTheIndexOfTheDeviceLanguage) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"en", 0}, {"zh-Hans", 1}, {"zh-Hant", 1}, {"ja", 2}, {"ru", 3},
      {"es", 4}, {"th", 5},      {"fr", 6},      {"ko", 7}, {"de", 0},
  };
  for (const auto& [device, index] : cases) {
    // Index 5 is stored beforehand so that a call that writes nothing fails in all cases but "th",
    // whose own index is 5.
    engine::Prefs::setInt(VLRLang::langKey, 5);
    set("VELLORY_LANGUAGE", device);
    VLRLang::SetLanguage();
    // The default of -1 is no language index, so a missing entry cannot pass for English.
    EXPECT_EQ(engine::Prefs::getInt(VLRLang::langKey, -1), index) << "device language " << device;
  }
}

TEST_F(LocaleEnvironment, SetLanguageReadsTheLocaleWithoutAnOverride) {
  set("LANG", "ja_JP.UTF-8");
  VLRLang::SetLanguage();
  // Reading by the literal key also pins the name under which the index is stored.
  EXPECT_EQ(engine::Prefs::getInt("Lang", -1), VLRLang::Japanese);
}

}  // namespace
