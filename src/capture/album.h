#pragma once
// Album: the folder on the desktop where photos and GIFs are kept, and saving a file into it.
// The folder is the setting "capture.album_dir" when set, else $XDG_PICTURES_DIR/Vellory
// (from the environment or the user-dirs file, ~/.config/user-dirs.dirs), else
// ~/Pictures/Vellory. Files are named "VLR" + the local time to the millisecond, with a
// counter when that name is taken, and written through a temporary name and a rename, so a
// full disk or a read-only folder leaves no partial file behind.

#include "engine/base/result.h"

#include <chrono>
#include <string>

class Album {
 public:
  static constexpr const char* kAlbumName = "Vellory";
  static constexpr const char* kNamePrefix = "VLR";

  // The album folder (not created).
  static std::string folder();
  // "VLR" + yyyyMMdd_HHmmss_mmm of `when` (local time) + extension (".png", ".gif").
  static std::string fileName(std::chrono::system_clock::time_point when, const std::string& extension);
  // Creates the folder when missing and writes bytes under a new unique name; returns the
  // file's full path.
  static engine::Result<std::string> save(const std::string& bytes, const std::string& extension);
  // save(), then a notification card saying where the file went, or why it was not saved.
  // Returns the path, or empty on failure.
  static std::string saveAndNotify(const std::string& bytes, const std::string& extension);
};
