#pragma once
// Configuration: a TOML file of settings the program leaves to its installer (download base
// address, connectivity probe address, ad unit identifier, wallet pass phrases ...).
// Layers, later ones win: the installed defaults (resources/<folder>.toml), the user's file
// ($XDG_CONFIG_HOME/<folder>/<folder>.toml), then `--set key=value` on the command line;
// <folder> is the program's AppIdentity::folder.
// Keys are dotted paths into the TOML tables, e.g. "assets.base_url".
// Values are never logged, since some of them are secrets.

#include "engine/base/result.h"

#include <optional>
#include <string>

namespace engine {

class Config {
 public:
  // Merges a TOML file over what is loaded; a missing file is not an error.
  static Status loadFile(const std::string& path);
  // The user's file: $XDG_CONFIG_HOME/<folder>/<folder>.toml (~/.config when unset).
  static std::string userFilePath();
  // Loads the installed defaults (Paths::resource("<folder>.toml")), then the user's file.
  static Status loadStandardLayers();
  // Parses "key=value"; the value is taken as TOML when it parses, else as a string.
  // Overrides win over every file whatever the order of calls.
  static Status setOverride(const std::string& assignment);
  static void clear();
  // An assignment as it may be logged: the value of a key that names a secret (password,
  // pass phrase, vector, secret, token, key) is "***", and a text without "=" is hidden
  // whole, since it may be a secret typed without its key.
  static std::string overrideForLog(const std::string& assignment);

  // Text values; numbers and booleans read as their text (an override as it was typed).
  // A value of another type than asked for reads as the fallback and warns once.
  static std::optional<std::string> getString(const std::string& key);
  static std::string getString(const std::string& key, const std::string& fallback);
  static long long getInt(const std::string& key, long long fallback);
  static double getDouble(const std::string& key, double fallback);
  static bool getBool(const std::string& key, bool fallback);
};

}  // namespace engine
