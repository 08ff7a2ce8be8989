/*
 * Checks how the engine chooses its data and resource folders, and how it writes, reads and tidies
 * files, using real files in temporary folders. The tests of the folder order set environment
 * variables, call Paths::configure and then read the chosen folders back; ScopedEnv restores the
 * variables, and ScopedIdentity supplies the names that the folders and variables are built from.
 * One of them also creates an install folder near the test program and removes it again. The crash
 * test has a forked child rewrite one file until it is killed, then looks at what is left from the
 * parent.
 */
#include "engine/io/paths.h"

#include "engine/base/app_identity.h"
#include "engine/base/log.h"
#include "tests/engine/io/kill_child.h"
#include "tests/engine/io/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads without the engine's readFile, so a fault there cannot hide one in the writer. A missing
// file reads as empty, just like an empty one.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Sets or clears environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  void set(const char* name, const std::optional<std::string>& value) {
    // The old value is saved on the first change alone; a second set of the same name would
    // otherwise save the test's own value as the one to restore.
    if (!saved_.contains(name)) {
      const char* old = std::getenv(name);
      // Copied, because a later setenv may invalidate the pointer. No value records that the
      // variable was unset, which is not the same as being empty.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// The link names the running binary itself, whatever the working directory or the command line
// was.
std::string executableFolder() { return fs::read_symlink("/proc/self/exe").parent_path().string(); }

// The folders are named after the program running on the engine; these tests use their own.
class ScopedIdentity {
 public:
  // The tests below show where the names go: "testapp" is the folder name under share, and
  // "TESTAPP" starts variables such as TESTAPP_DATA_DIR.
  ScopedIdentity() { AppIdentity::set({"Test App", "testapp", "TESTAPP"}); }
  // Goes back to the default identity, not to one that was set before, so two of these must not be
  // nested.
  ~ScopedIdentity() { AppIdentity::set({}); }
  ScopedIdentity(const ScopedIdentity&) = delete;
  ScopedIdentity& operator=(const ScopedIdentity&) = delete;
};

TEST(PathsTest, DataFolderFollowsOverrideThenEnvironmentThenXdgThenHome) {
  ScopedIdentity identity;
  test::TempDir tmp;
  const std::string root = tmp.path();
  struct Case {
    const char* name;
    std::string override;
    // No value leaves the variable unset, while an empty string sets it to nothing.
    std::optional<std::string> appDataDir, xdgDataHome, home;
    std::string expected;
  };
  // A row that tests one source leaves the lower-ranking ones set to other folders, or at least
  // HOME, so a wrong order gives a different path.
  const Case cases[] = {
      {"override wins", root + "/cli", root + "/env", root + "/xdg", root + "/home", root + "/cli"},
      {"TESTAPP_DATA_DIR", "", root + "/env", root + "/xdg", root + "/home", root + "/env"},
      {"XDG_DATA_HOME", "", std::nullopt, root + "/xdg", root + "/home", root + "/xdg/testapp"},
      {"empty values count as unset", "", "", "", root + "/home", root + "/home/.local/share/testapp"},
      {"relative XDG_DATA_HOME is ignored", "", std::nullopt, "relative/xdg", root + "/home",
       root + "/home/.local/share/testapp"},
      {"HOME", "", std::nullopt, std::nullopt, root + "/home", root + "/home/.local/share/testapp"},
      {"trailing separators and dots are cleaned", root + "/a/./b//", std::nullopt, std::nullopt,
       root + "/home", root + "/a/b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each row, so the old values are back before the next row begins.
    ScopedEnv env;
    env.set("TESTAPP_DATA_DIR", c.appDataDir);
    env.set("XDG_DATA_HOME", c.xdgDataHome);
    env.set("HOME", c.home);
    ASSERT_TRUE(Paths::configure(c.override, root).ok());
    EXPECT_EQ(Paths::persistentDataPath(), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected)) << "created with its missing parents";
  }
}

TEST(PathsTest, DataFolderThatCannotBeCreatedIsAReadableError) {
  test::TempDir tmp;
  // A folder cannot be made below a regular file, whoever runs the test; a folder without write
  // permission would not stop root.
  std::ofstream(tmp.file("plain-file")) << "x";
  const Status s = Paths::configure(tmp.file("plain-file/data"), tmp.path());
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find("cannot create the data folder " + tmp.file("plain-file/data")), std::string::npos)
      << s.error();
}

TEST(PathsTest, ResourceFolderFollowsOverrideThenEnvironmentThenInstallThenBuildLayout) {
  ScopedIdentity identity;
  test::TempDir tmp;
  const std::string exeDir = executableFolder();
  // With the program in /build/bin this is /build/share/testapp.
  const std::string installed = fs::path(exeDir).parent_path().string() + "/share/testapp";
  ScopedEnv env;

  env.set("TESTAPP_RESOURCE_DIR", tmp.path() + "/env");
  ASSERT_TRUE(Paths::configure(tmp.file("data"), tmp.path() + "/cli").ok());
  EXPECT_EQ(Paths::resourcePath(), tmp.path() + "/cli");
  ASSERT_TRUE(Paths::configure(tmp.file("data")).ok());
  EXPECT_EQ(Paths::resourcePath(), tmp.path() + "/env");
  EXPECT_EQ(Paths::resource("pictures/bg/manifest.json"), tmp.path() + "/env/pictures/bg/manifest.json");

  env.set("TESTAPP_RESOURCE_DIR", std::nullopt);
  // The lookup must have nothing to find here yet, and the clean-up below must not remove a folder
  // that the test did not make.
  ASSERT_FALSE(fs::exists(installed)) << "the test needs " << installed << " to be absent";
  ASSERT_TRUE(Paths::configure(tmp.file("data")).ok());
  EXPECT_EQ(Paths::resourcePath(), exeDir + "/resources");

  // An installed layout (bin/ beside share/testapp) is preferred once it exists.
  fs::create_directories(installed);
  const Status configured = Paths::configure(tmp.file("data"));
  // The results are kept and checked after the clean-up: a failing ASSERT returns at once and
  // would leave the folder behind, to break the next run.
  const std::string resolved = Paths::resourcePath();
  std::error_code ec;
  fs::remove(installed, ec);
  fs::remove(fs::path(installed).parent_path(), ec);  // only when empty
  ASSERT_TRUE(configured.ok());
  EXPECT_EQ(resolved, installed);
}

TEST(PathsTest, AtomicWriteReplacesTheFileAndLeavesNoTemporaryFiles) {
  test::TempDir tmp;
  const std::string path = tmp.file("slot.dat");
  ASSERT_TRUE(writeFileAtomically(path, "first").ok());
  // The length is given because a plain literal would end at its nul: 6 + 1 + 8 = 15 bytes.
  ASSERT_TRUE(writeFileAtomically(path, std::string("second\0with nul", 15)).ok());
  EXPECT_EQ(readAll(path), std::string("second\0with nul", 15));
  ASSERT_TRUE(writeFileAtomically(path, "").ok());
  EXPECT_EQ(readAll(path), "");
  // Counts whatever is in the folder, so a leftover would show under any name.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);

  const Status missing = writeFileAtomically(tmp.file("absent/slot.dat"), "x");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find(tmp.file("absent/slot.dat")), std::string::npos) << missing.error();
}

TEST(PathsTest, KilledAtomicWriteLeavesTheOldOrTheNewContent) {
  test::TempDir tmp;
  const std::string path = tmp.file("picture.bin");
  // Large contents, so that a kill often lands while one is half written.
  const std::string a(1 << 20, 'a');
  const std::string b(1 << 20, 'b');
  ASSERT_TRUE(writeFileAtomically(path, "original").ok());
  // A fixed seed, so that each run draws the same delays.
  std::mt19937 random(7);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool killed = test::runAndKill(
        [&](const std::function<void()>& ready) {
          // Called before the first write, so a very short delay can also kill the child while
          // "original" is still in place.
          ready();
          for (int i = 0;; ++i) {
            // A failed write ends the child by itself; runAndKill then returns false and the round
            // fails instead of passing as a crash. _exit skips the exit handlers inherited from
            // the test program.
            if (!writeFileAtomically(path, i % 2 ? b : a).ok()) ::_exit(4);
          }
        },
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
    ASSERT_TRUE(killed);
    const std::string now = readAll(path);
    // A shortened file or a mix of both letters matches none of the three. The size is printed
    // because the contents are a megabyte long.
    EXPECT_TRUE(now == "original" || now == a || now == b) << "size " << now.size();
  }
}

TEST(PathsTest, ReadFileIsBoundedEvenWhenTheSizeIsUnknown) {
  test::TempDir tmp;
  const std::string path = tmp.file("ten.txt");
  ASSERT_TRUE(writeFileAtomically(path, "0123456789").ok());
  auto exact = readFile(path, 10);
  ASSERT_TRUE(exact.ok()) << exact.error();
  EXPECT_EQ(*exact, "0123456789");

  // One byte over the limit is an error and not a shortened result; a file of exactly the limit
  // was accepted above.
  auto tooBig = readFile(path, 9);
  ASSERT_FALSE(tooBig.ok());
  EXPECT_NE(tooBig.error().find("larger than the limit of 9 bytes"), std::string::npos) << tooBig.error();

  // /proc files report a size of 0 yet have content.
  EXPECT_FALSE(readFile("/proc/self/status", 16).ok());
  // The same file reads with enough room, so it was the limit that refused it before.
  EXPECT_TRUE(readFile("/proc/self/status", 1 << 20).ok());

  auto missing = readFile(tmp.file("absent"));
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find(tmp.file("absent")), std::string::npos) << missing.error();
}

TEST(PathsTest, TemporaryFilesOfWritersThatAreGoneAreRemovedAndNothingElse) {
  test::TempDir dir;
  // The test's own process id, certain to be running during the call.
  const std::string alive = std::to_string(::getpid());
  // Process ids are below 2^22 on Linux, so this one cannot be running.
  const std::string gone = "99999999";
  struct Case {
    std::string name;
    bool removed;
  };
  // Temporary names come as .tmp.<pid>.<n>, .tmp-<pid> and .part-<pid>-<n>, and some lie in
  // subfolders. A name with no process id after the marker, such as SD.dat.tmp. or notes.tmp.txt,
  // has to stay.
  const std::vector<Case> cases = {
      {"AssetData/SD.dat.tmp." + gone + ".0", true},
      {"AssetData/SD.dat.tmp." + gone + ".17", true},
      {"AssetData/bangs_3.raw.tmp-" + gone, true},
      {"BundleCache/0123456789abcdef/v2.bundle.part-" + gone + "-4", true},
      {"settings.sqlite.tmp." + alive + ".0", false},
      {"BundleCache/0123456789abcdef/v2.bundle.part-" + alive + "-1", false},
      {"AssetData/SD.dat", false},
      {"notes.tmp.txt", false},
      {"AssetData/SD.dat.tmp.", false},
      {"AssetData/SD.dat.damaged.2", false},
  };
  for (const Case& c : cases) {
    std::filesystem::create_directories(std::filesystem::path(dir.file(c.name)).parent_path());
    std::ofstream(dir.file(c.name)) << "left";
  }
  // The number of files removed: the four rows marked true.
  EXPECT_EQ(removeAbandonedTemporaryFiles(dir.path()), 4);
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(dir.file(c.name)), !c.removed) << c.name;
}

}  // namespace
}  // namespace engine
