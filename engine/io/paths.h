#pragma once
// Where files live, named after the program (AppIdentity: folder "app", variables "APP_..."
// below). The persistent data folder: the explicit override (--data-dir), else
// $APP_DATA_DIR, else $XDG_DATA_HOME/app (when absolute), else ~/.local/share/app. The
// installed resources folder: the explicit override, else $APP_RESOURCE_DIR, else
// <exe dir>/../share/app when it exists, else <exe dir>/resources. Both are absolute without a trailing separator. Reading either path
// before configure() configures from the environment.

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

// Writes bytes through a temporary file in the same folder, fsync and rename (then fsync of
// the folder), so a reader or a crash sees either the old or the new content.
Status writeFileAtomically(const std::string& path, const std::string& bytes);
// Removes, anywhere under folder, the temporary files of writers whose process is gone (a
// crash or a kill mid-write): "<name>.tmp.<pid>.<n>" of writeFileAtomically, "<name>.tmp-<pid>"
// and downloads "<name>.part-<pid>-<n>". Files of running processes stay. Returns how many
// went; the app calls it at start for the data folder.
int removeAbandonedTemporaryFiles(const std::string& folder);
// The whole file; a file longer than maxBytes is an error, whatever size it reports.
Result<std::string> readFile(const std::string& path, std::size_t maxBytes = 64u << 20);

}  // namespace engine
