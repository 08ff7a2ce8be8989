/*
 * Exercises the layered settings store: TOML files and single "key=value" overrides merge into one
 * process-wide table that typed getters read by dotted key. A typical test writes files into a
 * temporary folder, loads them in order, adds overrides and then reads values back with a
 * fallback. Other tests cover what is refused, how layers replace each other, and which parts of a
 * setting may appear in errors and log lines. The closing tests load the installed defaults and
 * the standard pair of installed and user files.
 */
#include "engine/io/config.h"

#include "engine/base/app_identity.h"
#include "engine/io/paths.h"
#include "tests/engine/io/temp_dir.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

namespace engine {
namespace {

class ConfigTest : public ::testing::Test {
 protected:
  // The settings outlive a single test, so they are cleared on both sides: here to drop what
  // another suite left behind, and in TearDown so that nothing leaks into the next one.
  void SetUp() override { Config::clear(); }
  void TearDown() override { Config::clear(); }

  std::string writeFile(const std::string& name, const std::string& text) {
    const std::string path = dir.file(name);
    // A failed write is reported but the path is still returned, because the ASSERT macros cannot
    // be used in a function that returns a value.
    EXPECT_TRUE(writeFileAtomically(path, text).ok());
    return path;
  }

  test::TempDir dir;
};

TEST_F(ConfigTest, LaterLayersWinKeyByKeyAndOverridesWinOverFiles) {
  const std::string defaults = writeFile("defaults.toml", R"(
[assets]
base_url = "file:///usr/share/vellory/bundles"
probe_url = "https://probe.example/ok"
[window]
width = 540
height = 960
)");
  // This layer changes one key of [assets] and adds a table inside [window]. Merging goes key by
  // key at each depth, so probe_url and height from the first file must survive.
  const std::string user = writeFile("user.toml", R"(
[assets]
base_url = "https://cdn.example/vellory"
[window.dpi]
scale = 2.0
)");
  // The override comes first: it must still win over both files.
  ASSERT_TRUE(Config::setOverride("window.width=720").ok());
  ASSERT_TRUE(Config::loadFile(defaults).ok());
  ASSERT_TRUE(Config::loadFile(user).ok());

  EXPECT_EQ(Config::getString("assets.base_url", ""), "https://cdn.example/vellory");
  EXPECT_EQ(Config::getString("assets.probe_url", ""), "https://probe.example/ok") << "siblings survive a merge";
  EXPECT_EQ(Config::getInt("window.width", 0), 720);
  EXPECT_EQ(Config::getInt("window.height", 0), 960);
  EXPECT_EQ(Config::getDouble("window.dpi.scale", 0.0), 2.0);
  // Without a fallback the getter returns an optional, which tells a missing key from an empty
  // text.
  EXPECT_FALSE(Config::getString("assets.missing").has_value());
  EXPECT_EQ(Config::getInt("no.such.key", -3), -3);

  Config::clear();
  EXPECT_FALSE(Config::getString("assets.base_url").has_value());
}

// Each case lists what the four getters see for one assignment. An empty optional means that the
// getter finds no value of its type: getString then returns none, and the others return their
// fallback. So 720 reads as text, integer and number, while 00123 reads as text only.
TEST_F(ConfigTest, OverrideValuesAreTomlWhenTheyParseElseText) {
  struct Case {
    const char* assignment;
    const char* key;
    std::optional<std::string> text;
    std::optional<long long> integer;
    std::optional<bool> boolean;
    std::optional<double> number;
  };
  const Case cases[] = {
      {"window.width=720", "window.width", "720", 720, {}, 720.0},
      {"ads.mode=\"off\"", "ads.mode", "off", {}, {}, {}},
      {"ads.mode=off", "ads.mode", "off", {}, {}, {}},
      {" ads.mode = spaced out ", "ads.mode", "spaced out", {}, {}, {}},
      {"ads.enabled=true", "ads.enabled", "true", {}, true, {}},
      {"fx.scale=1.5", "fx.scale", "1.5", {}, {}, 1.5},
      {"a.url=https://host.example/x?y=1", "a.url", "https://host.example/x?y=1", {}, {}, {}},
      {"a.empty=", "a.empty", "", {}, {}, {}},
      // Text that only looks like a number keeps exactly what was typed.
      {"ads.unit_id=00123", "ads.unit_id", "00123", {}, {}, {}},
      {"ads.unit_id=12345678901234567890123456789012", "ads.unit_id", "12345678901234567890123456789012", {}, {},
       {}},
      {"ads.unit_id=1e5", "ads.unit_id", "1e5", {}, {}, 1e5},
      // More than one TOML value is not one value: the whole text is taken.
      {"a.b=1\nc=2", "a.b", "1\nc=2", {}, {}, {}},
      {"a.list=[1, 2]", "a.list", std::nullopt, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    // Several cases set the same key, so a value left by the previous one could hide a failure.
    Config::clear();
    ASSERT_TRUE(Config::setOverride(c.assignment).ok());
    EXPECT_EQ(Config::getString(c.key), c.text);
    // No case holds -1, so getting it back can only mean that the fallback was used.
    EXPECT_EQ(Config::getInt(c.key, -1), c.integer.value_or(-1));
    EXPECT_EQ(Config::getBool(c.key, false), c.boolean.value_or(false));
    EXPECT_EQ(Config::getDouble(c.key, -1.0), c.number.value_or(-1.0));
  }
}

TEST_F(ConfigTest, MalformedOverridesAreRefusedWithAReason) {
  // In turn: no separator, an empty key, an empty part in the middle, a space in the key, an empty
  // first part, an empty last part and a quoted part.
  for (const char* bad : {"no equals sign", "=5", "a..b=1", "a b=1", ".a=1", "a.=1", "a.\"q\"=1"}) {
    SCOPED_TRACE(bad);
    const Status s = Config::setOverride(bad);
    ASSERT_FALSE(s.ok());
    EXPECT_FALSE(s.error().empty());
  }
}

TEST_F(ConfigTest, OverrideReplacesATableOrAValueOnTheWay) {
  ASSERT_TRUE(Config::setOverride("a=5").ok());
  // The number at "a" has to give way to a table before "b" can be stored in it. Setting "a" again
  // below drops that table, so a.b goes back to its fallback of 0.
  ASSERT_TRUE(Config::setOverride("a.b=7").ok());
  EXPECT_EQ(Config::getInt("a.b", 0), 7);
  EXPECT_FALSE(Config::getString("a").has_value()) << "a is a table now";
  ASSERT_TRUE(Config::setOverride("a=8").ok());
  EXPECT_EQ(Config::getInt("a", 0), 8);
  EXPECT_EQ(Config::getInt("a.b", 0), 0);
}

TEST_F(ConfigTest, MissingFileIsNoErrorAndAnInvalidOneNamesOnlyItsPosition) {
  // An absent file counts as a layer with nothing in it.
  EXPECT_TRUE(Config::loadFile(dir.file("absent.toml")).ok());

  const std::string path = writeFile("bad.toml", "[wallet]\npass_phrase = \"s3cr3t-phrase\nnext = 1\n");
  const Status s = Config::loadFile(path);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find(path + ":2:"), std::string::npos) << s.error();
  EXPECT_EQ(s.error().find("s3cr3t"), std::string::npos) << s.error();
}

TEST_F(ConfigTest, ValuesNeverReachTheLog) {
  std::ostringstream logged;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(logged);
  // Listens on the default logger at trace level, so that messages of low severity are caught too.
  spdlog::default_logger()->sinks().push_back(sink);
  const auto level = spdlog::get_level();
  spdlog::set_level(spdlog::level::trace);

  const std::string path = writeFile("wallet.toml", "[wallet]\npass_phrase = \"s3cr3t-phrase\"\niv = 12345\n");
  ASSERT_TRUE(Config::loadFile(path).ok());
  ASSERT_TRUE(Config::setOverride("wallet.salt=s3cr3t-salt").ok());
  // Wrong-type reads warn; the warning must not carry the value.
  EXPECT_EQ(Config::getInt("wallet.pass_phrase", 0), 0);
  // Neither text can be read as the type asked for, so both reads return their fallback and
  // mention only the key.
  EXPECT_EQ(Config::getBool("wallet.salt", false), false);
  EXPECT_EQ(Config::getString("wallet.pass_phrase", ""), "s3cr3t-phrase");

  spdlog::set_level(level);
  // The sink writes into a local stream, so it must leave the logger before this function returns.
  auto& sinks = spdlog::default_logger()->sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());

  const std::string text = logged.str();
  EXPECT_NE(text.find(path), std::string::npos) << "which files were read is logged";
  EXPECT_NE(text.find("wallet.pass_phrase"), std::string::npos) << text;
  EXPECT_EQ(text.find("s3cr3t"), std::string::npos) << text;
  // The number is not read by any getter here, so this checks that loading the file does not log
  // it.
  EXPECT_EQ(text.find("12345"), std::string::npos) << text;
}

// The key decides whether a value is masked, in either letter case and even if the key itself is
// malformed. Without an equals sign there is no telling key from value, so the whole text is
// hidden.
TEST_F(ConfigTest, OverridesForTheLogHideSecretValuesAndMalformedText) {
  struct Case {
    const char* assignment;
    const char* logged;
  };
  for (const Case& c : {
           Case{"wallet.star_password=s3cr3t", "wallet.star_password=***"},
           Case{"wallet.init_vector = s3cr3t", "wallet.init_vector=***"},
           Case{"Wallet.Pass_Phrase=s3cr3t", "Wallet.Pass_Phrase=***"},
           Case{"cdn.token=s3cr3t", "cdn.token=***"},
           Case{"crypto.iv=s3cr3t", "crypto.iv=***"},
           Case{"wallet.star_password s3cr3t", "(hidden: no \"=\")"},
           Case{"s3cr3t", "(hidden: no \"=\")"},
           Case{"bad key.star_password=s3cr3t", "bad key.star_password=***"},
           Case{"assets.base_url=https://cdn.example", "assets.base_url=https://cdn.example"},
       }) {
    EXPECT_EQ(Config::overrideForLog(c.assignment), c.logged) << c.assignment;
  }
}

TEST_F(ConfigTest, InstalledDefaultsParse) {
  const std::string installed = std::string(VELLORY_RESOURCE_DIR) + "/vellory.toml";
  // Loading treats a missing file as success, so reading it first is what makes this test fail
  // when the file was not installed.
  ASSERT_TRUE(readFile(installed).ok()) << "the build copies resources/ into " << VELLORY_RESOURCE_DIR;
  const Status s = Config::loadFile(installed);
  EXPECT_TRUE(s.ok()) << s.error();
}

TEST_F(ConfigTest, StandardLayersReadTheInstalledThenTheUserFile) {
  // The files are named after the program running on the engine.
  AppIdentity::set({"Test App", "testapp", "TESTAPP"});
  test::TempDir resources;
  ASSERT_TRUE(writeFileAtomically(resources.file("testapp.toml"), "[assets]\nbase_url = \"installed\"\nprobe_url = \"p\"\n").ok());
  ASSERT_TRUE(Paths::configure(dir.file("data"), resources.path()).ok());
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  // Copied because the setenv call below may invalidate the pointer that getenv returned.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  std::filesystem::create_directories(dir.file("testapp"));
  writeFile("testapp/testapp.toml", "[assets]\nbase_url = \"user\"\n");

  EXPECT_EQ(Config::userFilePath(), dir.file("testapp/testapp.toml"));
  // The result is kept and checked only after the identity and the environment are restored; a
  // failing ASSERT at this point would leave both changed for later tests.
  const Status s = Config::loadStandardLayers();
  AppIdentity::set({});
  if (oldXdg) {
    ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
  ASSERT_TRUE(s.ok()) << s.error();
  // Both files set base_url and the user's wins; probe_url stands only in the installed one and
  // shows that it was read as well.
  EXPECT_EQ(Config::getString("assets.base_url", ""), "user");
  EXPECT_EQ(Config::getString("assets.probe_url", ""), "p");
}

}  // namespace
}  // namespace engine
