/*
 * Picks the folder for captures, names each file by the local time and writes it there.
 * saveAndNotify calls save, which builds the path from folder and fileName on each call, so a
 * changed setting or environment variable counts from the next save. Failures come back as an
 * error from save and as an empty string from saveAndNotify.
 */
#include "src/capture/album.h"

#include "engine/base/log.h"
#include "engine/io/config.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "src/capture/capture_texts.h"
#include "src/lang/notification_manager.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string home() {
  const char* h = std::getenv("HOME");
  // Without HOME the current folder stands in, and "$HOME/Pictures" then becomes "./Pictures",
  // which picturesFromUserDirs rejects as not absolute; folder() then builds the same place
  // itself.
  return h && *h ? h : ".";
}

// $XDG_PICTURES_DIR as the user-dirs file writes it: XDG_PICTURES_DIR="$HOME/Pictures".
std::string picturesFromUserDirs() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string base = config && *config == '/' ? config : home() + "/.config";
  std::ifstream in(base + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_PICTURES_DIR=";
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) value = home() + value.substr(5);
    // A relative or empty value is passed over and the search goes on, so the first absolute entry
    // wins.
    if (!value.empty() && value.front() == '/') return value;
  }
  return {};
}

}  // namespace

std::string Album::folder() {
  if (auto set = engine::Config::getString("capture.album_dir"); set && !set->empty()) return *set;
  std::string pictures;
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/') pictures = env;
  if (pictures.empty()) pictures = picturesFromUserDirs();
  if (pictures.empty()) pictures = home() + "/Pictures";
  return pictures + "/" + kAlbumName;
}

std::string Album::fileName(std::chrono::system_clock::time_point when, const std::string& extension) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
  // What is left past the whole second: 1700000000045 gives 45, printed as "_045".
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
  char millis[8];
  std::snprintf(millis, sizeof millis, "_%03d", static_cast<int>(ms));
  return std::string(kNamePrefix) + stamp + millis + extension;
}

engine::Result<std::string> Album::save(const std::string& bytes, const std::string& extension) {
  const std::string dir = folder();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return engine::Error{"cannot create the album " + dir + ": " + ec.message()};
  const std::string name = fileName(std::chrono::system_clock::now(), extension);
  const std::string stem = name.substr(0, name.size() - extension.size());
  std::string path = dir + "/" + name;
  // A taken name gets "_2", then "_3", before its extension. When the check itself fails, exists
  // gives false, so the loop ends and the write reports the trouble.
  for (int n = 2; fs::exists(path, ec); ++n) path = dir + "/" + stem + "_" + std::to_string(n) + extension;
  if (engine::Status s = engine::writeFileAtomically(path, bytes); !s) return engine::Error{s.error()};
  return path;
}

std::string Album::saveAndNotify(const std::string& bytes, const std::string& extension) {
  auto saved = save(bytes, extension);
  if (!saved) {
    engine::log::warn("capture not saved: {}", saved.error());
    // The card carries the reason from save, since the caller gets just an empty string.
    NotificationManager::notifyOrLog(CaptureTexts::notSaved(engine::Prefs::getInt("Lang"), saved.error()));
    return {};
  }
  engine::log::info("saved to {}", saved.value());
  NotificationManager::notifyOrLog(CaptureTexts::savedTo(engine::Prefs::getInt("Lang"), saved.value()));
  return saved.value();
}
