// `vellory wallet` on data folders holding the wallets the platform wrote
// (tests/data/wallet), with the settings coming through the configuration layers as they
// do for the app: an installed file, the user's file and --config.

#include "src/assets/wallet_report.h"

#include "engine/io/config.h"
#include "engine/io/paths.h"
#include "src/assets/game_data_format.h"
#include "src/assets/wallet.h"
#include "app/vellory_identity.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// The settings the fixtures were enciphered with, and another set standing for the
// installed one.
const std::string kFixtureSettings =
    "[wallet]\nstar_password = \"Test*Star1\"\ndate_password = \"Test#Date2\"\n"
    "rewards_password = \"Test%Rwd03\"\ninit_vector = \"TestVector012345\"\n";
// A complete set that differs from the fixtures' set in each of its four values, so a wallet that
// deciphers shows which configuration layer supplied the settings.
const std::string kInstalledSettings =
    "[wallet]\nstar_password = \"Inst@Star9\"\ndate_password = \"Inst!Date8\"\n"
    "rewards_password = \"Inst~Rwd07\"\ninit_vector = \"InstalledVect0r!\"\n";
// The eight values of both sets above. expectNoSecrets searches the output for exactly these
// texts, so a value changed above has to be changed here too.
const std::vector<std::string> kSecrets = {"Test*Star1", "Test#Date2", "Test%Rwd03", "TestVector012345",
                                           "Inst@Star9", "Inst!Date8", "Inst~Rwd07", "InstalledVect0r!"};

// A failed read turns into its error text in angle brackets, so a comparison shows the reason as a
// mismatch instead of ending the test.
std::string readBytes(const fs::path& path) {
  auto bytes = engine::readFile(path.string());
  return bytes ? *bytes : "<" + bytes.error() + ">";
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // A fatal assertion leaves only this helper: the failure is recorded, but the calling test
  // carries on.
  ASSERT_TRUE(engine::writeFileAtomically(path.string(), bytes)) << path;
}

std::string fixture(const std::string& name) { return readBytes(fs::path(VELLORY_TEST_DATA_DIR) / "wallet" / name); }

// Every path under `folder` with its content, to show that a report changed nothing.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Folders are entered with a marker, so a report that created even an empty folder would
    // change the map.
    files[entry.path().string()] = entry.is_regular_file() ? readBytes(entry.path()) : "<folder>";
  }
  return files;
}

struct Outcome {
  // Neither 0 nor 1, so an outcome that was never filled in cannot pass for a real exit status.
  int status = -1;
  std::string out;
  std::string err;

  // Parsing throws when the text is not one JSON document, so notes and errors have to go to err
  // and never be mixed into out.
  Json json() const { return Json::parse(out); }
};

class WalletReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vellory-wallet-report-XXXXXX";
    // mkdtemp writes the final name over the X characters, which is why the pattern is a writable
    // array and not a pointer to a literal.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // The report refuses a --data-dir that does not exist, so the folder has to be there before a
    // run.
    fs::create_directories(dataDir());
    writeBytes(root_ / "resources" / "vellory.toml", kInstalledSettings);
    // Lies outside both the installed and the user's configuration folder, so it counts only when
    // a test passes it with --config.
    writeBytes(root_ / "settings.toml", kFixtureSettings);
    setenv("VELLORY_RESOURCE_DIR", (root_ / "resources").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    // A value inherited from the shell that runs the tests must not play a part in which data
    // folder is used.
    unsetenv("VELLORY_DATA_DIR");
    engine::AppIdentity::set(velloryIdentity());  // as main() does before the report
  }
  void TearDown() override {
    // The identity and the configuration outlive the fixture object, so both are reset here or the
    // next test would start with this one's.
    engine::AppIdentity::set({});
    engine::Config::clear();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path dataDir() const { return root_ / "data"; }
  fs::path wallet() const { return dataDir() / "AssetData" / "SD.dat"; }
  fs::path fixtureSettings() const { return root_ / "settings.toml"; }

  // Runs the command in this process with string streams in place of the terminal. The arguments
  // are taken by value because argv needs pointers to writable characters.
  Outcome report(std::vector<std::string> args) const {
    // The program and command names go in before any pointer is taken: inserting later would move
    // the strings and leave argv dangling.
    args.insert(args.begin(), {"vellory", "wallet"});
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    std::ostringstream out, err;
    Outcome run;
    run.status = runWalletReport(static_cast<int>(argv.size()), argv.data(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  // The report of the data folder with the fixtures' settings.
  Outcome reportFixture() const { return report({"--data-dir", dataDir().string(), "--config", fixtureSettings().string()}); }

  fs::path root_;
};

Json sizes(std::initializer_list<std::tuple<std::string, int, int>> entries) {
  Json json = Json::object();
  for (const auto& [name, width, height] : entries) json[name] = {{"width", width}, {"height", height}};
  return json;
}

TEST_F(WalletReportTest, ShowsWalletsThePlatformWroteAndChangesNothing) {
  std::string clothes = "clothes_";
  // Seventy two-byte characters after eight ASCII ones make a name of 78 characters but 148 bytes,
  // so a reader that confuses the two lengths gets this key wrong.
  for (int i = 0; i < 70; ++i) clothes += "\xC3\xBC";
  Json manySizes = Json::object();
  // Each entry has its own pair of numbers, for example item_007 is 7 by 14, so swapped or shifted
  // entries show up in the comparison.
  for (int i = 0; i < 200; ++i) manySizes[fmt::format("item_{:03}", i)] = {{"width", i}, {"height", 2 * i}};

  const std::vector<std::pair<std::string, Json>> cases = {
      {"default.dat",
       {{"balance", 0}, {"day", "12/24/2023"}, {"rewardsLeft", {{"ad", 20}, {"quest", 1}}}, {"pictureSizes", Json::object()}}},
      {"sprites.dat",
       {{"balance", 1250},
        {"day", "03/05/2024"},
        {"rewardsLeft", {{"ad", 7}, {"quest", 0}}},
        {"pictureSizes", sizes({{"bangs_12", 512, 256}, {"body_0", 1024, 2048}, {clothes, 1080, 1920},
                                {"iris_3", 128, 128}, {"misc_44", -1, 2147483647}})}}},
      // A short record written over a longer file, the old tail still behind it.
      {"tail.dat",
       {{"balance", 5}, {"day", "12/25/2023"}, {"rewardsLeft", {{"ad", 19}, {"quest", 0}}}, {"pictureSizes", Json::object()}}},
      {"many.dat",
       {{"balance", 99}, {"day", "07/04/2024"}, {"rewardsLeft", Json::object()}, {"pictureSizes", manySizes}}},
  };
  for (const auto& [file, values] : cases) {
    writeBytes(wallet(), fixture(file));
    // Taken after the wallet is in place and over the whole root, so the settings files and the
    // configuration folder are covered as well as the data.
    const auto before = snapshot(root_);
    const Outcome run = reportFixture();
    ASSERT_EQ(run.status, 0) << file << ": " << run.err;
    // The file path depends on the temporary folder of this run, so it is added here and not in
    // the table.
    Json expected = values;
    expected["file"] = wallet().string();
    expected["stored"] = true;
    // Whole objects are compared, so an unexpected extra member fails as surely as a wrong value.
    EXPECT_EQ(run.json(), expected) << file;
    EXPECT_EQ(snapshot(root_), before) << file;
  }
}

TEST_F(WalletReportTest, ValuesThatDoNotDecipherShowAsNullWithTheReason) {
  // Null members: no balance, no day, no counts.
  writeBytes(wallet(), fixture("nulls.dat"));
  Outcome run = reportFixture();
  // Status 1 does not mean empty output here: the JSON is still printed, with null for what could
  // not be deciphered.
  EXPECT_EQ(run.status, 1);
  Json json = run.json();
  EXPECT_TRUE(json["balance"].is_null());
  EXPECT_TRUE(json["day"].is_null());
  EXPECT_TRUE(json["rewardsLeft"].is_null());
  EXPECT_EQ(json["pictureSizes"], Json::object());
  EXPECT_NE(run.err.find("the balance (spentStars) is empty"), std::string::npos) << run.err;

  // The day enciphered with the stars pass phrase: only the day is lost.
  writeBytes(wallet(), fixture("shared.dat"));
  run = reportFixture();
  EXPECT_EQ(run.status, 1);
  json = run.json();
  EXPECT_EQ(json["balance"], 42);
  EXPECT_TRUE(json["day"].is_null());
  EXPECT_EQ(json["rewardsLeft"], (Json{{"ad", 20}, {"quest", 1}}));
  EXPECT_EQ(json["pictureSizes"], sizes({{"a", 64, 32}, {"b", 64, 32}}));
  EXPECT_NE(run.err.find("lastDateTime) does not decipher with the setting wallet.date_password"), std::string::npos)
      << run.err;
}

TEST_F(WalletReportTest, NumbersThatAreNotNumbersShowAsNull) {
  // The test itself calls VLRUtils to write the wallet, so the paths and settings must be set in
  // this process first. The report is then given the same ones through its options.
  ASSERT_TRUE(engine::Paths::configure(dataDir().string()));
  ASSERT_TRUE(engine::Config::loadFile(fixtureSettings().string()));
  GameData data = VLRUtils::defaultGameData();
  // Enciphered with the right pass phrase, so deciphering succeeds and it is the check of the
  // number that has to reject the value.
  data.spentStars = VLRUtils::Encrypt("-3", VLRUtils::starPassword());
  data.rewardsLeft->at("quest") = VLRUtils::Encrypt("two dozen", VLRUtils::rewardsPassword());
  VLRUtils::SaveData(data);

  const Outcome run = reportFixture();
  EXPECT_EQ(run.status, 1);
  const Json json = run.json();
  EXPECT_TRUE(json["balance"].is_null());
  // Each count stands alone: the unreadable one becomes null while its neighbour keeps its value.
  EXPECT_EQ(json["rewardsLeft"], (Json{{"ad", 20}, {"quest", nullptr}}));
  EXPECT_EQ(json["day"], VLRUtils::today());
  EXPECT_NE(run.err.find("not a whole number of stars"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("two dozen"), std::string::npos) << "deciphered texts stay out of messages:\n" << run.err;
}

TEST_F(WalletReportTest, WithoutAWalletShowsTheFirstRunRecordAndCreatesNothing) {
  const Outcome run = reportFixture();
  // A missing wallet is a normal first run, so the status is 0 and the explanation on err is only
  // a note.
  ASSERT_EQ(run.status, 0) << run.err;
  const Json expected = {{"file", wallet().string()},
                         {"stored", false},
                         {"balance", 0},
                         {"day", VLRUtils::today()},
                         {"rewardsLeft", {{"ad", 20}, {"quest", 1}}},
                         {"pictureSizes", Json::object()}};
  EXPECT_EQ(run.json(), expected);
  EXPECT_NE(run.err.find("there is no wallet at " + wallet().string()), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dataDir() / "AssetData"));
}

TEST_F(WalletReportTest, AWalletThatDoesNotReadIsReportedAndLeftAlone) {
  const std::string good = fixture("sprites.dat");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "the stream ends early"},
      {good.substr(0, good.size() / 2), "the stream ends early"},
      {std::string(3000, 'x'), "not a binary serialization stream"},
      {fixture("cipher_vectors.txt"), "not a binary serialization stream"},
  };
  for (const auto& [bytes, reason] : cases) {
    writeBytes(wallet(), bytes);
    const auto before = snapshot(root_);
    const Outcome run = reportFixture();
    EXPECT_EQ(run.status, 1) << reason;
    // Unlike a single value that does not decipher, a file that does not parse gives no JSON at
    // all, not even one full of nulls.
    EXPECT_EQ(run.out, "") << reason;
    EXPECT_NE(run.err.find(wallet().string() + " does not read as a wallet: " + reason), std::string::npos) << run.err;
    EXPECT_EQ(snapshot(root_), before) << reason << ": the file stays where it is, as it is";
  }

  // Too large to be a wallet: refused without reading it.
  writeBytes(wallet(), "");
  // Grows the empty file to one byte over the limit, the smallest size that has to be refused,
  // without building the content in memory.
  fs::resize_file(wallet(), GameDataFormat::kMaxFileBytes + 1);
  Outcome run = reportFixture();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("larger than the limit"), std::string::npos) << run.err;
  EXPECT_EQ(fs::file_size(wallet()), GameDataFormat::kMaxFileBytes + 1);

  fs::remove(wallet());
  // The old file has to go first, since a folder cannot be created over it. The path then exists
  // but is not a regular file, a different case from a missing wallet.
  fs::create_directory(wallet());
  run = reportFixture();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(wallet().string() + " is not a file"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_directory(wallet()));
}

TEST_F(WalletReportTest, SettingsComeFromTheLayersAndStaySecret) {
  writeBytes(wallet(), fixture("sprites.dat"));
  // No --config here, so only the installed and the user's file decide the outcome.
  const std::vector<std::string> dataArgs = {"--data-dir", dataDir().string()};
  auto expectNoSecrets = [](const Outcome& run) {
    for (const std::string& secret : kSecrets) {
      EXPECT_EQ(run.out.find(secret), std::string::npos) << secret;
      EXPECT_EQ(run.err.find(secret), std::string::npos) << secret;
    }
  };

  // The installed settings are not the ones this wallet was written with.
  Outcome run = report(dataArgs);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.json()["balance"].is_null());
  EXPECT_EQ(run.json()["pictureSizes"].size(), 5u) << "the sizes are not enciphered";
  EXPECT_NE(run.err.find("does not decipher with the setting wallet.star_password"), std::string::npos) << run.err;
  expectNoSecrets(run);

  // The user's file wins over the installed one.
  writeBytes(root_ / "config" / "vellory" / "vellory.toml", kFixtureSettings);
  run = report(dataArgs);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.json()["balance"], 1250);

  // --config wins over the user's file.
  writeBytes(root_ / "config" / "vellory" / "vellory.toml", "[wallet]\nstar_password = \"Wrong*Pass\"\n");
  run = report(dataArgs);
  EXPECT_EQ(run.status, 1);
  run = reportFixture();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.json()["balance"], 1250);
  expectNoSecrets(run);

  // A missing setting is named; nothing is printed.
  writeBytes(root_ / "resources" / "vellory.toml", "[wallet]\nstar_password = \"Inst@Star9\"\n");
  // Without the user's file no layer supplies the date pass phrase. A missing setting stops the
  // report before any output, whereas a wrong one yields nulls.
  fs::remove(root_ / "config" / "vellory" / "vellory.toml");
  run = report(dataArgs);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("the setting wallet.date_password is missing"), std::string::npos) << run.err;
  expectNoSecrets(run);
}

TEST_F(WalletReportTest, TheShippedConfigurationHasEveryWalletSetting) {
  // Replaces the folder chosen in SetUp, with the path taken relative to the test data. With no
  // wallet stored, status 0 depends on the shipped settings alone.
  setenv("VELLORY_RESOURCE_DIR", (fs::path(VELLORY_TEST_DATA_DIR) / ".." / ".." / "resources").c_str(), 1);
  const Outcome run = report({"--data-dir", dataDir().string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.json()["balance"], 0);
}

TEST_F(WalletReportTest, BadOptionsAreExplainedAndCreateNothing) {
  const std::string missing = (root_ / "nowhere").string();
  struct Case {
    std::vector<std::string> args;
    bool fromParser;  // the command-line parser's own status, else 1
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--data-dir", missing}, false, "--data-dir " + missing + ": no such folder"},
      {{"--data-dir", dataDir().string(), "--config", missing}, false, "--config " + missing + ": no such file"},
      {{"--data-dir", dataDir().string(), "--config", dataDir().string()}, false, ": not a file"},
      {{"--data-dir", dataDir().string(), "--config", (root_ / "bad.toml").string()}, false, "not valid TOML"},
      {{"--colour"}, true, "--colour"},
      {{"--data-dir"}, true, "--data-dir"},
  };
  // The table header is left unclosed on purpose, and the next line holds a pass phrase: the
  // parser's message must not quote it, which the last check in the loop verifies.
  writeBytes(root_ / "bad.toml", "[wallet\nstar_password = \"Test*Star1\"\n");
  for (const auto& c : cases) {
    const Outcome run = report(c.args);
    // The parser's exact exit code is not pinned down, only that it is a failure.
    if (c.fromParser) {
      EXPECT_NE(run.status, 0) << c.message;
    } else {
      EXPECT_EQ(run.status, 1) << c.message;
    }
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Test*Star1"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(missing));

  const Outcome help = report({"--help"});
  // Help that was asked for is a success and goes to out, while the option errors above leave out
  // empty.
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--data-dir"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--config"), std::string::npos) << help.out;
}

}  // namespace
