#pragma once
// Logging: informational texts and warnings, to the terminal and (once configured) a log
// file in the data folder. Never log a secret.

#include <spdlog/spdlog.h>

#include <string>

namespace engine::log {

// Adds a log file next to the terminal output; safe to call more than once.
void openFile(const std::string& path);
// Drops all output below warnings (used by tests and benchmarks to keep output short).
void setQuiet(bool quiet);

template <class... Args>
void info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::info(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::warn(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::error(fmt, std::forward<Args>(args)...);
}

// Logs the warning only the first time this call site is reached with this key.
void warnOnce(const std::string& key, const std::string& message);

}  // namespace engine::log
