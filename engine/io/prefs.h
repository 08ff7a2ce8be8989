#pragma once
// Stored settings: integer, float and string values by key, like a preferences store.
// Reads are instant; writes stay in memory until save(), which commits every change in one
// SQLite transaction (rollback journal, synchronous=FULL), so killing the process at any
// moment leaves the last saved state. The app saves within a second of a change
// (SettingsWriter, at the end of a frame), at pause and at quit. Keys and values reach SQL
// only as bound parameters. Main thread only.

#include "engine/base/result.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Prefs {
 public:
  using Value = std::variant<int, float, std::string>;
  struct Entry {
    std::string key;
    Value value;
  };

  // Opens (creating when missing) the store at path and reads it into memory. Until open
  // succeeds the store is memory-only; changes made then are kept over the file's values
  // and written by the next save. A damaged file is logged and set aside (renamed to
  // "<path>.damaged", or ".damaged.N" when that exists) so that nothing overwrites it; a
  // file that is only busy or unreadable is an error and stays where it is. Opening again
  // while open drops unsaved changes, as a restart would.
  static Status open(const std::string& path);
  // Detaches from the file and forgets the values; unsaved changes are lost.
  static void close();

  // A value of another type than asked for reads as the default, as on the platform.
  static int getInt(const std::string& key, int defaultValue = 0);
  static float getFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string getString(const std::string& key, const std::string& defaultValue = {});
  static void setInt(const std::string& key, int value);
  static void setFloat(const std::string& key, float value);
  static void setString(const std::string& key, const std::string& value);
  static bool hasKey(const std::string& key);
  static void deleteKey(const std::string& key);
  static void deleteAll();
  // Commits every change since the last save. Logs and returns the error on failure;
  // the changes stay in memory so a later save can retry. Without an open file it fails.
  // Floats are stored as their bit pattern, so every value reads back exactly.
  static Status save();
  // Whether a file is attached, and whether changes wait for a save.
  static bool isOpen();
  static bool hasUnsavedChanges();
  // Saves that failed since the store was opened (headless runs exit with 3 when any did).
  static int failedSaves();
  // Called with the reason when a save fails after the last one succeeded (so once per run
  // of failures, however often they are retried): the app shows it to the person.
  static void setSaveFailureHandler(std::function<void(const std::string&)> handler);

  // Every stored value in key order (the state dump).
  static std::vector<Entry> all();
};

}  // namespace engine
