#pragma once
// Stored settings: integer, float and string values by key, like a preferences store.
// Reads are instant; writes stay in memory until save(), which commits every change in one
// SQLite transaction, so killing the process at any moment leaves the last saved state.
// Main thread only.

#include "engine/base/result.h"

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
  // succeeds the store is memory-only. A damaged file is logged and set aside (renamed
  // with a ".damaged" suffix) so that nothing overwrites it.
  static Status open(const std::string& path);
  static void close();
  // Forgets everything in memory and detaches from the file (tests).
  static void resetForTests();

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
  // the changes stay in memory so a later save can retry.
  static Status save();

  // Every stored value in key order (the state dump).
  static std::vector<Entry> all();
};

}  // namespace engine
