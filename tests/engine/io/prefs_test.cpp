/*
 * Runs the process-wide Prefs store against a real SQLite file in a temporary folder and checks
 * what is left after the store is closed and opened again. A typical test opens the store, changes
 * values in memory, saves, reopens, and compares what the file gives back with what was set.
 * Changes stay in memory until save() writes them as one unit, so many checks turn on whether a
 * save came before the reopen. Later tests spoil the surroundings: a damaged or empty file, a lock
 * held by a second connection, and a writer process killed at a random moment.
 */
#include "engine/io/prefs.h"

#include "engine/base/log.h"
#include "tests/engine/io/kill_child.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/support/engine_reset.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact, which the damage test needs to compare a set-aside file with
// its source. A file that cannot be opened reads as an empty string.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces the whole file. With empty bytes it still creates a file of length zero, which the
// empty-file test relies on.
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setQuiet(true);
    // Prefs is static, so a store left attached by an earlier test would still be there. The test
    // that saves before any open needs it detached.
    vellory::test::resetEngine();
    path = dir.file("prefs.db");
  }
  void TearDown() override { vellory::test::resetEngine(); }

  // Acts as a restart: close() does not save, so changes made since the last save() are gone
  // afterwards. The helper returns void because the ASSERT macros need that.
  void reopen() {
    Prefs::close();
    ASSERT_TRUE(Prefs::open(path).ok());
  }

  test::TempDir dir;
  std::string path;
};

TEST_F(PrefsTest, EveryTypeRoundTripsExactlyAcrossReopen) {
  // Quotes, line breaks, a statement separator, multi-byte UTF-8 and a tab would each show a value
  // pasted into SQL or cut short. The NUL is added as a separate one-character string because a
  // plain literal converted to std::string would end there, losing "after nul".
  const std::string awkward = std::string("line one\nline two, \"quoted\", 'single'; DROP TABLE prefs;") +
                              " \xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5 "
                              "\xF0\x9F\x98\x80 \\ \t end" + std::string(1, '\0') + "after nul";
  // The C++ type of the second member picks the variant's alternative: 1 is stored as int, 0.1f as
  // float. Strings are spelled std::string to match theirs.
  const std::vector<std::pair<std::string, Prefs::Value>> cases = {
      {"intro", 1},
      {"min", std::numeric_limits<int>::min()},
      {"max", std::numeric_limits<int>::max()},
      {"tenth", 0.1f},
      {"negzero", -0.0f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"inf", -std::numeric_limits<float>::infinity()},
      {"nan", std::bit_cast<float>(0x7fc01234u)},
      {"SAVE1", std::string("255,128,0")},
      {"empty", std::string()},
      {"awkward", awkward},
      {"key'); DELETE FROM prefs; --", std::string("the key is text, not SQL")},
      {"\xE3\x82\xAD\xE3\x83\xBC\n,\"", 7},
  };
  ASSERT_TRUE(Prefs::open(path).ok());
  for (const auto& [key, value] : cases) {
    if (const int* i = std::get_if<int>(&value)) Prefs::setInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) Prefs::setFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) Prefs::setString(key, *s);
  }
  ASSERT_TRUE(Prefs::save().ok());
  reopen();

  // Comparing the count as well shows keys that were merged, split or added on the way, which
  // lookups by key would miss.
  ASSERT_EQ(Prefs::all().size(), cases.size());
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(Prefs::hasKey(key));
    if (const int* i = std::get_if<int>(&value)) {
      // The defaults passed here and below (-5, -5.0f and "x") match no value in the table, so a
      // getter that falls back to its default cannot pass by chance.
      EXPECT_EQ(Prefs::getInt(key, -5), *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      // Floats are compared by their bits. With == the NaN case would fail even when intact, and
      // -0.0f would equal 0.0f, hiding a lost sign.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(Prefs::getFloat(key, -5.0f)), std::bit_cast<std::uint32_t>(*f));
    } else {
      EXPECT_EQ(Prefs::getString(key, "x"), std::get<std::string>(value));
    }
  }
  // The state dump lists keys in order.
  const auto entries = Prefs::all();
  // Strictly less, so a duplicate key would fail as well as a wrong order.
  for (std::size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].key, entries[i].key);
}

TEST_F(PrefsTest, MissingKeyOrOtherTypeReadsAsTheDefault) {
  ASSERT_TRUE(Prefs::open(path).ok());
  Prefs::setInt("i", 3);
  Prefs::setFloat("f", 2.5f);
  // The text looks like a number, so a getter that converts between types would return 12 from
  // getInt instead of the default.
  Prefs::setString("s", "12");
  ASSERT_TRUE(Prefs::save().ok());
  reopen();

  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  };
  // Defaults are -1, -1.0 and "default"; only the stored type reads the value.
  const Case cases[] = {
      {"i", 3, -1.0f, "default"},
      {"f", -1, 2.5f, "default"},
      {"s", -1, -1.0f, "12"},
      {"missing", -1, -1.0f, "default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Prefs::getInt(c.key, -1), c.asInt);
    EXPECT_EQ(Prefs::getFloat(c.key, -1.0f), c.asFloat);
    EXPECT_EQ(Prefs::getString(c.key, "default"), c.asString);
  }
  EXPECT_FALSE(Prefs::hasKey("missing"));

  // Setting another type replaces the value and its type.
  Prefs::setString("i", "now text");
  ASSERT_TRUE(Prefs::save().ok());
  reopen();
  // The old int 3 must not stay behind under the same key: asking for an int now gives the
  // default.
  EXPECT_EQ(Prefs::getInt("i", -1), -1);
  EXPECT_EQ(Prefs::getString("i"), "now text");
}

TEST_F(PrefsTest, DeletionsReachTheFileOnlyWithSave) {
  ASSERT_TRUE(Prefs::open(path).ok());
  Prefs::setInt("a", 1);
  Prefs::setInt("b", 2);
  Prefs::setInt("c", 3);
  ASSERT_TRUE(Prefs::save().ok());

  Prefs::deleteKey("a");
  EXPECT_FALSE(Prefs::hasKey("a"));
  // No save() since the delete, so the reopen reads "a" back from the file.
  reopen();
  EXPECT_EQ(Prefs::getInt("a"), 1) << "a delete without save is lost on reopen";

  Prefs::deleteKey("a");
  ASSERT_TRUE(Prefs::save().ok());
  reopen();
  EXPECT_FALSE(Prefs::hasKey("a"));
  EXPECT_EQ(Prefs::getInt("b"), 2);

  // Memory is empty at once, but the file still holds "b" and "c", which is why two entries come
  // back after the reopen below.
  Prefs::deleteAll();
  EXPECT_TRUE(Prefs::all().empty());
  reopen();
  EXPECT_EQ(Prefs::all().size(), 2u) << "deleteAll without save is lost on reopen";

  // deleteAll followed by new values is one change: only the new values remain.
  Prefs::deleteAll();
  // "b" reuses a key that deleteAll just removed. The save must apply the removal before the new
  // values, or 20 would be wiped too; "c" shows that the removal did happen.
  Prefs::setInt("b", 20);
  Prefs::setString("d", "new");
  ASSERT_TRUE(Prefs::save().ok());
  reopen();
  ASSERT_EQ(Prefs::all().size(), 2u);
  EXPECT_EQ(Prefs::getInt("b"), 20);
  EXPECT_EQ(Prefs::getString("d"), "new");
  EXPECT_FALSE(Prefs::hasKey("c"));
}

TEST_F(PrefsTest, UnsavedChangesAreLostOnReopen) {
  ASSERT_TRUE(Prefs::open(path).ok());
  Prefs::setInt("kept", 1);
  ASSERT_TRUE(Prefs::save().ok());
  Prefs::setInt("kept", 2);
  Prefs::setString("unsaved", "x");
  EXPECT_EQ(Prefs::getInt("kept"), 2) << "reads see unsaved writes";

  // Opening again without close behaves like a restart too.
  ASSERT_TRUE(Prefs::open(path).ok());
  // The store was already attached, so this second open() drops the pending 2 and reads the saved
  // 1.
  EXPECT_EQ(Prefs::getInt("kept"), 1);
  EXPECT_FALSE(Prefs::hasKey("unsaved"));
}

TEST_F(PrefsTest, ChangesMadeBeforeOpenAreKeptAndSaveWithoutAFileFails) {
  Prefs::setInt("early", 5);
  const Status unsaved = Prefs::save();
  ASSERT_FALSE(unsaved.ok());
  EXPECT_NE(unsaved.error().find("not attached to a file"), std::string::npos) << unsaved.error();

  // Here the store had no file yet, so open() carries the earlier change over instead of dropping
  // it. The next save() then writes it.
  ASSERT_TRUE(Prefs::open(path).ok());
  EXPECT_EQ(Prefs::getInt("early"), 5);
  ASSERT_TRUE(Prefs::save().ok());
  reopen();
  EXPECT_EQ(Prefs::getInt("early"), 5);
}

// Writes a store with enough data to span many pages.
void writeLargeStore(const std::string& path) {
  ASSERT_TRUE(Prefs::open(path).ok());
  // About 80,000 bytes of values in total. The letter repeats after 26 keys: key0 and key26 hold
  // "aaa...", key27 holds "bbb...".
  for (int i = 0; i < 400; ++i) Prefs::setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
  ASSERT_TRUE(Prefs::save().ok());
  // Closed so the callers can damage the file with no connection open on it.
  Prefs::close();
}

TEST_F(PrefsTest, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
  // The damage function gets a path with no file there and creates the bad file itself.
  struct Case {
    const char* name;
    std::function<void(const std::string&)> damage;
  };
  const Case cases[] = {
      {"text", [](const std::string& p) { writeAll(p, "intro=1\nLang=2\n"); }},
      {"cut short",
       [](const std::string& p) {
         writeLargeStore(p);
         // Half the file keeps a valid SQLite header but lacks pages that the header and tables
         // refer to.
         fs::resize_file(p, fs::file_size(p) / 2);
       }},
      {"pages overwritten",
       [](const std::string& p) {
         writeLargeStore(p);
         // Opening for both input and output keeps the existing content; output alone would
         // truncate the file.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         // Bytes 4196 to 12195 are overwritten. What comes before stays intact, so the file still
         // begins like a proper database and the damage lies further in.
         f.seekp(4096 + 100);
         const std::string junk(8000, '\x5a');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
      {"another program's database",
       [](const std::string& p) {
         // A sound SQLite file, but with someone else's table. Being readable is not enough for
         // open() to accept it as a store.
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('x')", nullptr, nullptr,
                      nullptr);
         sqlite3_close(db);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::close();
    // Clears what the case before left behind. Its ".damaged.2" would otherwise still be there and
    // the check for that name would prove nothing.
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    // An earlier set-aside file must survive.
    writeAll(path + ".damaged", "earlier");
    c.damage(path);
    // Read before open(), because open() moves the file away from this path.
    const std::string damagedBytes = readAll(path);

    ASSERT_TRUE(Prefs::open(path).ok());
    EXPECT_TRUE(Prefs::all().empty());
    EXPECT_EQ(readAll(path + ".damaged"), "earlier");
    // ".damaged" is taken, so the file must go to the next free name instead of replacing the
    // earlier one.
    ASSERT_TRUE(fs::exists(path + ".damaged.2"));
    EXPECT_EQ(readAll(path + ".damaged.2"), damagedBytes);

    // The path must be usable again after the move: a new store is saved there and read back.
    Prefs::setInt("fresh", 1);
    ASSERT_TRUE(Prefs::save().ok());
    reopen();
    EXPECT_EQ(Prefs::getInt("fresh"), 1);
  }
}

TEST_F(PrefsTest, EmptyFileIsANewStoreNotADamagedOne) {
  // SQLite treats a file of length zero as an empty database, so there is nothing to set aside.
  writeAll(path, "");
  ASSERT_TRUE(Prefs::open(path).ok());
  EXPECT_FALSE(fs::exists(path + ".damaged"));
  Prefs::setInt("x", 1);
  ASSERT_TRUE(Prefs::save().ok());
  reopen();
  EXPECT_EQ(Prefs::getInt("x"), 1);
}

TEST_F(PrefsTest, LockedFileIsNeitherSetAsideNorLosesChanges) {
  ASSERT_TRUE(Prefs::open(path).ok());
  Prefs::setInt("a", 1);
  ASSERT_TRUE(Prefs::save().ok());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // This second connection holds the lock until its ROLLBACK, so the save and the open below meet
  // a busy file.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  Prefs::setInt("a", 2);
  const Status failed = Prefs::save();
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(Prefs::getInt("a"), 2) << "a failed save keeps the change in memory";

  // Closing gives up the unsaved 2. That is why the last check of this test reads 1, the value of
  // the save that succeeded.
  Prefs::close();
  EXPECT_FALSE(Prefs::open(path).ok()) << "a busy store is an error, not damage";
  // Taking the lock for damage would move a good file away and lose the settings in it.
  EXPECT_FALSE(fs::exists(path + ".damaged"));

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  ASSERT_TRUE(Prefs::open(path).ok());
  EXPECT_EQ(Prefs::getInt("a"), 1);
}

TEST_F(PrefsTest, FailedSaveIsRetriedByTheNextSave) {
  ASSERT_TRUE(Prefs::open(path).ok());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  Prefs::setString("s", "value");
  // Deleting a key that does not exist must not make the later save fail.
  Prefs::deleteKey("nothing");
  ASSERT_FALSE(Prefs::save().ok());
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  // Nothing is set between the two saves, so this one passes on the changes that the failed save
  // left pending.
  ASSERT_TRUE(Prefs::save().ok());
  reopen();
  EXPECT_EQ(Prefs::getString("s"), "value");
}

// One generation of the crash test: every value names its generation, and the number of
// keys changes with it, so a store holding parts of two generations is noticed.
constexpr int kKeysPerGeneration = 300;
// Gives 294 to 300 keys: generation 7 has 300, generation 8 has 299, generation 13 has 294. Two
// generations in a row differ in count.
int keyCount(int generation) { return kKeysPerGeneration - generation % 7; }
std::string valueFor(int generation, int i) {
  return "generation " + std::to_string(generation) + " key " + std::to_string(i) + std::string(40, '.');
}

TEST_F(PrefsTest, KillingTheWriterAtAnyMomentLeavesOneCompleteGeneration) {
  // A fixed seed gives the same sequence of random numbers on each run. They set the delay before
  // the kill, from 0 to 30000 microseconds.
  std::mt19937 random(20240611);
  int lastGeneration = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The writer must open the file itself; a SQLite connection must not be carried into a forked
    // process.
    Prefs::close();
    const bool killed = test::runAndKill(
        [this](const std::function<void()>& ready) {
          // _exit leaves at once, without running the exit handlers or destructors copied from the
          // test process. The codes 4 and 5 tell a failed open from a failed save.
          if (!Prefs::open(path).ok()) ::_exit(4);
          bool signalled = false;
          // Goes on from the generation found in the file, so the numbers grow over the rounds.
          // The loop has no end of its own; the kill stops it.
          for (int generation = Prefs::getInt("generation") + 1;; ++generation) {
            // Clearing and refilling must reach the file as one change. Going from generation 7 to
            // 8, key k299 has to disappear; if it stayed, the count check would see it.
            Prefs::deleteAll();
            Prefs::setInt("generation", generation);
            Prefs::setFloat("generationf", static_cast<float>(generation));
            for (int i = 0; i < keyCount(generation); ++i) {
              Prefs::setString("k" + std::to_string(i), valueFor(generation, i));
            }
            if (!Prefs::save().ok()) ::_exit(5);
            // Signalled after the first successful save, so a complete generation is in the file
            // before the kill can come.
            if (!signalled) ready();
            signalled = true;
          }
        },
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
    ASSERT_TRUE(killed) << "the writer did not start or stopped by itself";

    ASSERT_TRUE(Prefs::open(path).ok());
    // A save cut off half-way must be rolled back on opening, not taken for damage.
    ASSERT_FALSE(fs::exists(path + ".damaged"));
    const int generation = Prefs::getInt("generation");
    // A generation found in one round was saved, so a later round must not fall back behind it.
    ASSERT_GE(generation, lastGeneration);
    ASSERT_GT(generation, 0);
    lastGeneration = generation;
    EXPECT_EQ(Prefs::getFloat("generationf"), static_cast<float>(generation));
    // Two more than the numbered keys, for "generation" and "generationf".
    ASSERT_EQ(Prefs::all().size(), static_cast<std::size_t>(keyCount(generation) + 2));
    for (int i = 0; i < keyCount(generation); ++i) {
      ASSERT_EQ(Prefs::getString("k" + std::to_string(i)), valueFor(generation, i));
    }
  }
}

}  // namespace
}  // namespace engine
