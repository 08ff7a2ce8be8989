#pragma once
// Where files live: the persistent data folder (XDG data dir + "/vellory", overridden by
// --data-dir or VELLORY_DATA_DIR) and the installed resources folder (VELLORY_RESOURCE_DIR,
// else the folder the build or install put next to the executable).

#include "engine/base/result.h"

#include <string>

namespace engine {

class Paths {
 public:
  // Resolves both folders from the environment; explicit arguments win when not empty.
  // Creates the data folder when missing.
  static Status configure(const std::string& dataDirOverride = {},
                          const std::string& resourceDirOverride = {});
  static const std::string& persistentDataPath();
  static const std::string& resourcePath();
  // resourcePath() + "/" + relative
  static std::string resource(const std::string& relative);
};

// Writes bytes through a temporary file in the same folder, fsync and rename.
Status writeFileAtomically(const std::string& path, const std::string& bytes);
Result<std::string> readFile(const std::string& path, std::size_t maxBytes = 64u << 20);

}  // namespace engine
