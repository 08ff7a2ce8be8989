// VLRUtils' wallet functions on a real data folder, with the pass phrases and vector set
// through the configuration as the app sets them.

#include "src/assets/wallet.h"

#include "engine/base/log.h"
#include "engine/io/config.h"
#include "engine/io/paths.h"
#include "src/assets/game_data_format.h"

#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Test values, the ones the fixtures in tests/data/wallet were enciphered with.
const std::string kStarPassword = "Test*Star1";
const std::string kDatePassword = "Test#Date2";
const std::string kRewardsPassword = "Test%Rwd03";
// Sixteen characters long. WithoutItsSettingsTheWalletIsNeverWritten shows that a vector of
// fourteen is refused.
const std::string kInitVector = "TestVector012345";

// A file that cannot be opened reads as an empty string, so a test that compares contents should
// first make sure the expected bytes are not empty.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string fixture(const std::string& name) {
  return readBytes(fs::path(VELLORY_TEST_DATA_DIR) / "wallet" / name);
}

void setSettings() {
  // Starts from nothing, so overrides left by a test that broke the settings cannot linger.
  engine::Config::clear();
  for (const auto& [key, value] : {std::pair{VLRUtils::kStarPasswordKey, kStarPassword},
                                   std::pair{VLRUtils::kDatePasswordKey, kDatePassword},
                                   std::pair{VLRUtils::kRewardsPasswordKey, kRewardsPassword},
                                   std::pair{VLRUtils::kInitVectorKey, kInitVector}}) {
    // An override is written as key=value with the value in TOML form, hence the quotes around the
    // text.
    ASSERT_TRUE(engine::Config::setOverride(std::string(key) + "=\"" + value + "\""));
  }
}

// Folds a failure into a marker that no expected value equals, so one comparison checks both that
// the text deciphers and what it says.
std::string plain(const std::string& text, const std::string& pass) {
  auto result = VLRUtils::Decrypt(text, pass);
  return result ? *result : "<does not decipher>";
}

class WalletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setQuiet(true);
    char pattern[] = "/tmp/vellory-wallet-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dataDir_ = pattern;
    // The paths and settings must both be in place before a test touches the wallet, since
    // VLRUtils takes them from there and not from arguments.
    ASSERT_TRUE(engine::Paths::configure(dataDir_.string()));
    setSettings();
  }
  void TearDown() override {
    engine::Config::clear();
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }

  fs::path wallet() const { return dataDir_ / "AssetData" / "SD.dat"; }

  fs::path dataDir_;
};

TEST_F(WalletTest, FirstRunGivesTheDefaultsAndWritesNothing) {
  EXPECT_EQ(VLRUtils::walletPath(), wallet().string());
  const GameData data = VLRUtils::GetData();
  EXPECT_EQ(plain(data.spentStars, kStarPassword), "0");
  EXPECT_EQ(plain(data.lastDateTime, kDatePassword), VLRUtils::today());
  ASSERT_TRUE(data.rewardsLeft);
  EXPECT_EQ(plain(data.rewardsLeft->at("ad"), kRewardsPassword), "20");
  EXPECT_EQ(plain(data.rewardsLeft->at("quest"), kRewardsPassword), "1");
  EXPECT_TRUE(data.SpriteDimensions.empty());
  EXPECT_FALSE(fs::exists(dataDir_ / "AssetData"));
  // Asking for the balance is a read as well, so the folder is checked again afterwards: neither
  // call may create it.
  EXPECT_EQ(VLRUtils::storedStars(), 0u);
  EXPECT_FALSE(fs::exists(dataDir_ / "AssetData"));
}

TEST_F(WalletTest, TodayHasTheDateFormat) {
  const std::string day = VLRUtils::today();
  // Fatal, because the loop below indexes both strings by the same position.
  ASSERT_EQ(day.size(), VLRUtils::dateFormat.size());
  for (std::size_t i = 0; i < day.size(); ++i) {
    if (VLRUtils::dateFormat[i] == '/') {
      EXPECT_EQ(day[i], '/') << day;
    } else {
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(day[i]))) << day;
    }
  }
}

TEST_F(WalletTest, SavedRecordsReadBackWholeAndLeaveNoTemporaryFile) {
  GameData data = VLRUtils::GetData();
  data.SpriteDimensions["bangs_3"] = {640, 480};
  data.rewardsLeft->at("ad") = VLRUtils::Encrypt("13", kRewardsPassword);
  VLRUtils::SaveData(data);
  ASSERT_TRUE(fs::exists(wallet()));
  // Records are compared with their enciphered texts as they are, so reading must hand back
  // exactly what was saved.
  EXPECT_EQ(VLRUtils::GetData(), data);

  // Saving a record with an entry removed shows that a save replaces the stored record and does
  // not merge into it.
  data.SpriteDimensions.erase("bangs_3");
  VLRUtils::SaveData(data);
  EXPECT_EQ(VLRUtils::GetData(), data);
  EXPECT_EQ(std::distance(fs::directory_iterator(wallet().parent_path()), fs::directory_iterator()), 1)
      << "only SD.dat is left in AssetData";
}

TEST_F(WalletTest, ReadsAWalletThePlatformWrote) {
  writeBytes(wallet(), fixture("sprites.dat"));
  const GameData data = VLRUtils::GetData();
  EXPECT_EQ(data.SpriteDimensions.size(), 5u);
  EXPECT_EQ(VLRUtils::storedStars(), 1250u);

  // A short record the platform wrote over a longer file, old tail and all.
  writeBytes(wallet(), fixture("tail.dat"));
  // Reading stops at the end of the first record: bytes of an older, longer one behind it must not
  // disturb the result.
  EXPECT_EQ(VLRUtils::storedStars(), 5u);
  EXPECT_TRUE(VLRUtils::GetData().SpriteDimensions.empty());
}

TEST_F(WalletTest, AShorterRecordOverALongerFileReadsBack) {
  writeBytes(wallet(), fixture("many.dat"));
  const GameData shorter = VLRUtils::defaultGameData();
  VLRUtils::SaveData(shorter);
  EXPECT_EQ(VLRUtils::GetData(), shorter);
  // Equality with the freshly written bytes shows that nothing of the longer file remains, which
  // reading back alone would not reveal.
  EXPECT_EQ(readBytes(wallet()), GameDataFormat::write(shorter));
}

TEST_F(WalletTest, AWalletThatDoesNotReadIsKeptAside) {
  const std::string good = fixture("sprites.dat");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "empty file"},
      {good.substr(0, good.size() / 2), "cut in half"},
      {std::string(3000, 'x'), "not a wallet at all"},
      {fixture("cipher_vectors.txt"), "another file"},
  };
  // Each damaged wallet gets a name of its own: no kept copy replaces an earlier one.
  std::vector<std::pair<std::string, std::string>> kept;
  for (const auto& [bytes, what] : cases) {
    writeBytes(wallet(), bytes);
    // This read is what moves the bad file aside. The caller still gets a usable default record.
    const GameData data = VLRUtils::GetData();
    EXPECT_EQ(plain(data.spentStars, kStarPassword), "0") << what;
    EXPECT_FALSE(fs::exists(wallet())) << what;
    // The first copy has no number and the second gets 2: with one copy already kept, size() + 1
    // is 2. The four cases therefore end at .damaged.4.
    kept.emplace_back(kept.empty() ? wallet().string() + ".damaged"
                                   : wallet().string() + ".damaged." + std::to_string(kept.size() + 1),
                      bytes);
    EXPECT_EQ(readBytes(kept.back().first), bytes) << what;

    // A fresh balance can be stored at once, since the bad file no longer occupies the path.
    VLRUtils::storeStars(30);
    EXPECT_EQ(VLRUtils::storedStars(), 30u) << what;
    fs::remove(wallet());
  }
  for (const auto& [path, bytes] : kept) EXPECT_EQ(readBytes(path), bytes) << path << ": every damaged copy is kept";

  // A file too large to be a wallet is not read at all.
  writeBytes(wallet(), "");
  fs::resize_file(wallet(), GameDataFormat::kMaxFileBytes + 1);
  EXPECT_EQ(VLRUtils::storedStars(), 0u);
  // The number is 5 because the four cases above have already left their copies. Only the size is
  // compared, so the test need not load the file either.
  EXPECT_EQ(fs::file_size(wallet().string() + ".damaged.5"), GameDataFormat::kMaxFileBytes + 1);
}

// Runs body in a child process under an ordinary user's identity (root reads any file
// whatever its mode) and expects it to exit 0; body returns a reason on failure.
void expectInChild(const fs::path& dataDir, const std::function<std::string()>& body) {
  const bool root = ::geteuid() == 0;
  if (root) {
    // The child gives up root, so it must own the files to change their mode and replace them.
    // lchown changes a link itself and not the file it points to.
    for (const auto& entry : fs::recursive_directory_iterator(dataDir)) ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(dataDir.c_str(), 65534, 65534), 0);
  }
  // The child inherits a copy of the configured paths and settings, so body can use VLRUtils
  // without setting anything up.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group has to change first: once the user is no longer root, the process may not change
    // its group.
    if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(90);
    // A gtest failure recorded in the child would stay in the child's memory, so body reports
    // through its text, which becomes the exit status.
    const std::string failure = body();
    if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
    // _exit skips destructors and exit handlers, so the child does not go on to run the fixture's
    // TearDown and delete the folder the parent still uses.
    _exit(failure.empty() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was stopped by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's message above (90: cannot change user)";
}

TEST_F(WalletTest, AWalletThatCannotBeReadIsNeverWrittenOver) {
  // hide makes the wallet unreadable while its bytes survive somewhere, and restore brings them
  // back so they can be compared.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> hide;
    std::function<void(const fs::path&)> restore;
  };
  const auto moveAway = [](const fs::path& p) { fs::rename(p, p.string() + ".real"); };
  const auto moveBack = [](const fs::path& p) {
    fs::remove(p);
    fs::rename(p.string() + ".real", p);
  };
  const std::vector<Case> cases = {
      {"no permission", [](const fs::path& p) { fs::permissions(p, fs::perms::none); },
       [](const fs::path& p) { fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write); }},
      {"a folder in its place", [&](const fs::path& p) { moveAway(p); fs::create_directory(p); }, moveBack},
      {"a FIFO in its place (must not block)", [&](const fs::path& p) { moveAway(p); ::mkfifo(p.c_str(), 0600); }, moveBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without a wallet, so nothing the previous child left can influence the
    // next.
    fs::remove_all(dataDir_ / "AssetData");
    expectInChild(dataDir_, [&]() -> std::string {
      if (!VLRUtils::storeStars(42)) return "the first balance was not stored";
      const std::string before = readBytes(wallet());
      c.hide(wallet());
      // A balance of 0 is also a valid answer, so walletUnavailable is what tells an unknown
      // balance from an empty one.
      if (VLRUtils::storedStars() != 0 || !VLRUtils::walletUnavailable()) return "the balance is not unknown";
      if (VLRUtils::storeStars(7)) return "a change was stored over a wallet that cannot be read";
      // The call reports nothing here. Whether it wrote is found out by comparing the bytes after
      // the restore.
      VLRUtils::SaveData(VLRUtils::defaultGameData());
      c.restore(wallet());
      if (readBytes(wallet()) != before) return "the wallet was written over";
      // Being unavailable is not remembered: as soon as the file reads again, so does the balance.
      if (VLRUtils::storedStars() != 42 || VLRUtils::walletUnavailable()) return "the balance did not come back";
      return {};
    });
  }
}

TEST_F(WalletTest, StarsWriteThroughAndAreRestoredNextRun) {
  GameData data = VLRUtils::GetData();
  data.SpriteDimensions["hair_9"] = {256, 512};
  VLRUtils::SaveData(data);

  // The list goes down as well as up and includes zero and 4294967295, the largest 32-bit value,
  // so neither an order nor a signed range can be assumed.
  for (std::uint32_t stars : {100u, 70u, 0u, 4294967295u, 10u}) {
    VLRUtils::storeStars(stars);
    EXPECT_EQ(VLRUtils::storedStars(), stars);
    const GameData stored = VLRUtils::GetData();
    EXPECT_EQ(plain(stored.spentStars, kStarPassword), std::to_string(stars));
    EXPECT_EQ(stored.SpriteDimensions, data.SpriteDimensions) << "the rest of the wallet is kept";
    EXPECT_EQ(stored.rewardsLeft, data.rewardsLeft);
  }
}

TEST_F(WalletTest, ABalanceThatIsNotANumberStartsFromZero) {
  // These are near misses that a lenient parser takes: 12a could pass as 12, a leading space or
  // plus could be skipped, and 4294967296 is one too large and would wrap to 0.
  for (const std::string text : {"", "-5", "12a", "4294967296", " 7", "+7"}) {
    GameData data = VLRUtils::defaultGameData();
    data.spentStars = VLRUtils::Encrypt(text, kStarPassword);
    VLRUtils::SaveData(data);
    EXPECT_EQ(VLRUtils::storedStars(), 0u) << "\"" << text << "\"";
  }
  GameData data = VLRUtils::defaultGameData();
  data.spentStars = VLRUtils::Encrypt("25", kDatePassword);  // the wrong pass phrase
  VLRUtils::SaveData(data);
  EXPECT_EQ(VLRUtils::storedStars(), 0u);
}

TEST_F(WalletTest, DecryptFailsUnderAnotherPassPhrase) {
  const std::string text = VLRUtils::Encrypt("20", VLRUtils::rewardsPassword());
  EXPECT_EQ(plain(text, VLRUtils::rewardsPassword()), "20");
  // Failure is an empty result and not an empty string, so a wrong pass phrase can be told from a
  // text that deciphers to nothing.
  EXPECT_FALSE(VLRUtils::Decrypt(text, VLRUtils::starPassword()));
  EXPECT_FALSE(VLRUtils::Decrypt(text, VLRUtils::datePassword()));
  EXPECT_FALSE(VLRUtils::Decrypt("not base64!", VLRUtils::rewardsPassword()));
}

TEST_F(WalletTest, WithoutItsSettingsTheWalletIsNeverWritten) {
  // Stored while the settings are whole, so there is a real balance that the broken settings could
  // destroy.
  VLRUtils::storeStars(500);
  const std::string before = readBytes(wallet());
  ASSERT_FALSE(before.empty());

  // An empty value means the setting is left out altogether. Otherwise the text is used as the
  // TOML value, which is why it carries its own quotes.
  const std::vector<std::pair<const char*, std::string>> broken = {
      {VLRUtils::kStarPasswordKey, ""},
      {VLRUtils::kRewardsPasswordKey, ""},
      {VLRUtils::kInitVectorKey, ""},
      {VLRUtils::kInitVectorKey, "\"TestVector0123\""},
  };
  for (const auto& [key, value] : broken) {
    engine::Config::clear();
    for (const char* other : {VLRUtils::kStarPasswordKey, VLRUtils::kDatePasswordKey,
                              VLRUtils::kRewardsPasswordKey, VLRUtils::kInitVectorKey}) {
      // The other three settings stay valid, so the error can only come from the one under test.
      if (std::string(other) == key) continue;
      const std::string& v = std::string(other) == VLRUtils::kStarPasswordKey    ? kStarPassword
                             : std::string(other) == VLRUtils::kDatePasswordKey ? kDatePassword
                             : std::string(other) == VLRUtils::kRewardsPasswordKey ? kRewardsPassword
                                                                                   : kInitVector;
      ASSERT_TRUE(engine::Config::setOverride(std::string(other) + "=\"" + v + "\""));
    }
    if (!value.empty()) {
      ASSERT_TRUE(engine::Config::setOverride(std::string(key) + "=" + value));
    }

    auto settings = VLRUtils::checkWalletSettings();
    ASSERT_FALSE(settings) << key;
    EXPECT_NE(settings.error().find(key), std::string::npos) << settings.error();
    VLRUtils::storeStars(1);
    VLRUtils::SaveData(VLRUtils::defaultGameData());
    EXPECT_EQ(readBytes(wallet()), before) << key;
    // The balance reads as 0 while a setting is broken, although 500 is still stored. Writing that
    // 0 back would lose the stars.
    EXPECT_EQ(VLRUtils::storedStars(), 0u) << key;
  }
  setSettings();
  EXPECT_EQ(VLRUtils::storedStars(), 500u);
}

TEST_F(WalletTest, NothingSecretReachesTheLog) {
  std::ostringstream captured;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(captured);
  auto logger = spdlog::default_logger();
  // Added last, so that pop_back below removes this sink and no other. It refers to the local
  // stream and must not outlive it.
  logger->sinks().push_back(sink);
  spdlog::set_level(spdlog::level::info);

  VLRUtils::storeStars(77);
  writeBytes(wallet(), "damaged");
  (void)VLRUtils::GetData();
  GameData data = VLRUtils::defaultGameData();
  // A recognisable text under the wrong pass phrase: reading the balance fails, and the message
  // about it must not contain the text.
  data.spentStars = VLRUtils::Encrypt("secret-plain", kDatePassword);
  VLRUtils::SaveData(data);
  (void)VLRUtils::storedStars();
  engine::Config::clear();
  // Too short to be a valid vector, so the two calls below run into the broken setting, whose
  // value must stay out of their messages.
  ASSERT_TRUE(engine::Config::setOverride(std::string(VLRUtils::kInitVectorKey) + "=\"short\""));
  (void)VLRUtils::Encrypt("x", "y");
  VLRUtils::SaveData(data);

  logger->sinks().pop_back();
  engine::log::setQuiet(true);
  const std::string log = captured.str();
  // The two positive checks show that messages really were captured. Without them the searches for
  // secrets would also succeed on an empty log.
  EXPECT_NE(log.find("stars = 77"), std::string::npos) << log;
  EXPECT_NE(log.find(".damaged"), std::string::npos) << log;
  for (const std::string& secret : {kStarPassword, kDatePassword, kRewardsPassword, kInitVector,
                                   std::string("secret-plain"), std::string("short")}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << "\"" << secret << "\" logged:\n" << log;
  }
}

// A process killed while it writes its balance again and again leaves a wallet that reads,
// holding one of the balances it wrote.
TEST_F(WalletTest, AKilledWriterLeavesAWholeWallet) {
  // A child may be killed before its first save, so a whole wallet has to exist beforehand.
  VLRUtils::storeStars(1);
  // The fixed seed gives the same series of delays on each run.
  std::mt19937 random(7);
  for (int round = 0; round < 6; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop has no exit: the child is ended only by the signal and never returns into the
      // test framework.
      for (std::uint32_t stars = 1;; ++stars) {
        GameData data = VLRUtils::GetData();
        data.spentStars = VLRUtils::Encrypt(std::to_string(stars), kStarPassword);
        // The names repeat after fifty, so the record changes in size at first and then stays
        // bounded however long the child runs.
        data.SpriteDimensions["pic_" + std::to_string(stars % 50)] = {static_cast<std::int32_t>(stars), 1};
        VLRUtils::SaveData(data);
      }
    }
    // Waits between 2 and about 22 milliseconds, so the kill falls at different points of the
    // write cycle.
    usleep(2000 + random() % 20000);
    kill(child, SIGKILL);
    int status = 0;
    // Once the child has been waited for, no writer is left and the file can be examined.
    waitpid(child, &status, 0);

    // Parses the bytes directly: going through GetData first would move a damaged wallet aside and
    // hand back defaults, hiding the failure this test looks for.
    auto data = GameDataFormat::read(readBytes(wallet()));
    ASSERT_TRUE(data) << "round " << round << ": " << data.error();
    EXPECT_GE(VLRUtils::storedStars(), 1u);
    EXPECT_FALSE(fs::exists(wallet().string() + ".damaged"));
    for (const auto& entry : fs::directory_iterator(wallet().parent_path())) {
      if (entry.path().filename() != "SD.dat") fs::remove(entry.path());  // a temporary file the kill left
    }
  }
}

}  // namespace
