// Stored settings reach the disk soon after a change, not only at quit: a crash loses at most
// the last half second, and a write that fails is reported once and fails a headless run.

#include "engine/app/app.h"
#include "engine/app/settings_writer.h"
#include "engine/base/log.h"
#include "engine/io/prefs.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "tests/engine/io/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace {

// A second connection to the store file, as another process would have.
class Peer {
 public:
  explicit Peer(const std::string& path) { sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
  ~Peer() { sqlite3_close_v2(db_); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  // The stored integer of key, or nothing.
  std::optional<int> value(const std::string& key) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<int> out;
    if (sqlite3_step(stmt) == SQLITE_ROW) out = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return out;
  }
  // Holds the file so that no one else can write it, until unlock().
  bool lock() { return sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK; }
  void unlock() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

class SettingsWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setQuiet(true);
    ASSERT_TRUE(Prefs::open(path()));
  }
  void TearDown() override {
    Prefs::setSaveFailureHandler(nullptr);
    Prefs::close();
    log::setQuiet(false);
  }
  std::string path() const { return dir.file("settings.sqlite"); }
  test::TempDir dir;
};

TEST_F(SettingsWriterTest, ChangesReachTheDiskHalfASecondAfterTheFirstOne) {
  Peer peer(path());
  SettingsWriter writer;
  EXPECT_LT(writer.secondsUntilDue(0.0), 0.0) << "nothing waits";
  Prefs::setInt("theme", 1);
  writer.endOfFrame(10.0);
  Prefs::setInt("theme", 2);  // within the same half second: the same write
  writer.endOfFrame(10.3);
  EXPECT_FALSE(peer.value("theme"));
  EXPECT_NEAR(writer.secondsUntilDue(10.3), 0.2, 1e-9);
  writer.endOfFrame(10.5);
  EXPECT_EQ(peer.value("theme"), 2);
  EXPECT_LT(writer.secondsUntilDue(10.5), 0.0);

  Prefs::setInt("lang", 3);
  writer.endOfFrame(20.0);
  writer.endOfFrame(20.49);
  EXPECT_FALSE(peer.value("lang"));
  writer.endOfFrame(20.5);
  EXPECT_EQ(peer.value("lang"), 3);
}

TEST_F(SettingsWriterTest, AFailedWriteIsReportedOnceAndRetriedUntilItSucceeds) {
  Peer peer(path());
  std::vector<std::string> reports;
  Prefs::setSaveFailureHandler([&](const std::string& why) { reports.push_back(why); });
  SettingsWriter writer;
  ASSERT_TRUE(peer.lock());
  Prefs::setInt("unlocked", 1);
  writer.endOfFrame(0.0);
  writer.endOfFrame(0.5);   // fails: the file is held
  writer.endOfFrame(1.0);   // no retry yet
  writer.endOfFrame(5.5);   // fails again, not reported again
  EXPECT_EQ(Prefs::failedSaves(), 2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("cannot save stored settings"), std::string::npos) << reports[0];
  peer.unlock();
  writer.endOfFrame(10.5);
  EXPECT_EQ(peer.value("unlocked"), 1) << "the change was kept and written once the file could be";

  ASSERT_TRUE(peer.lock());
  Prefs::setInt("unlocked", 2);
  writer.endOfFrame(11.0);
  writer.endOfFrame(11.5);
  EXPECT_EQ(reports.size(), 2u) << "a new run of failures is reported again";
  peer.unlock();
}

// Ends the process without quitting (no save at quit, as in a crash) at its 40th frame.
class Crash : public ComponentT<Crash> {
 public:
  static constexpr const char* kTypeName = "Crash";
  void update() override {
    if (Time::frameCount() >= 40) ::_exit(9);
  }
};

// Holds the store for the whole run, from when scene 0 builds (after the store opened).
std::unique_ptr<Peer>& holder() {
  static std::unique_ptr<Peer> peer;
  return peer;
}

class SettingsInRunsTest : public ::testing::Test {
 protected:
  void SetUp() override { log::setQuiet(true); }
  void TearDown() override { log::setQuiet(false); }
  int run(const std::string& script, const std::function<void(Scene&)>& build) {
    std::ofstream(dir.file("run.vs")) << script;
    AppOptions o;
    o.headless = true;
    o.width = 64;
    o.height = 64;
    o.scriptPath = dir.file("run.vs");
    o.dataDir = dir.file("data");
    AppConfig config;
    config.registerScenes = [&] { SceneManager::registerScene(0, "test", build); };
    return App::run(config, o);
  }
  test::TempDir dir;
};

TEST_F(SettingsInRunsTest, ACrashKeepsWhatWasSetHalfASecondBefore) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    run("pref int unlocked 1\nwait 5\n", [](Scene& scene) { GameObject::create("crash", scene)->addComponent<Crash>(); });
    ::_exit(0);  // the crash did not happen
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 9);
  Peer peer(dir.file("data/settings.sqlite"));
  EXPECT_EQ(peer.value("unlocked"), 1);
}

TEST_F(SettingsInRunsTest, AHeadlessRunWhoseSettingsCannotBeWrittenExitsWithThree) {
  const std::string store = dir.file("data/settings.sqlite");
  testing::internal::CaptureStderr();
  const int status = run("pref int unlocked 1\nwait 1\n", [store](Scene&) {
    holder() = std::make_unique<Peer>(store);
    holder()->lock();
  });
  const std::string err = testing::internal::GetCapturedStderr();
  holder().reset();
  EXPECT_EQ(status, 3);
  EXPECT_NE(err.find("stored settings could not be saved"), std::string::npos) << err;
  EXPECT_EQ(run("pref int unlocked 1\nwait 1\n", [](Scene&) {}), 0);
}

}  // namespace
