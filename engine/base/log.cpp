/*
 * Manages spdlog's default logger: its level, an optional file sink, and warnings that appear once
 * per key. warnOnce() sends its message through escaped(), as the header's templates do with
 * theirs.
 */
#include "engine/base/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <mutex>
#include <set>

namespace engine::log {

void openFile(const std::string& path) {
  static std::string openedPath;
  if (openedPath == path) return;
  try {
    auto logger = spdlog::default_logger();
    // The false means append, so text already in the file is kept.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    logger->sinks().push_back(sink);
    // Recorded only after the sink exists, so a failed open can be tried again with the same path.
    openedPath = path;
  } catch (const spdlog::spdlog_ex& e) {
    spdlog::warn("cannot open log file {}: {}", path, e.what());
  }
}

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      // High digit first: a newline (0x0a) gives 0 and then a, written \x0a.
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

void setQuiet(bool quiet) { spdlog::set_level(quiet ? spdlog::level::warn : spdlog::level::info); }

void warnOnce(const std::string& key, const std::string& message) {
  static std::mutex mutex;
  static std::set<std::string> seen;
  std::lock_guard lock(mutex);
  if (seen.insert(key).second) spdlog::warn("{}", escaped(message));
}

}  // namespace engine::log
