#pragma once
// Logging: informational texts and warnings, to the terminal and (once configured) a log
// file in the data folder. Never log a secret. Control characters in a message (newlines,
// escape codes from names in downloaded files) are written as \xNN, so no text can forge a
// log line or drive the terminal.

#include <spdlog/spdlog.h>

#include <string>
#include <string_view>

namespace engine::log {

// Adds a log file next to the terminal output; safe to call more than once.
void openFile(const std::string& path);
// Drops all output below warnings (used by tests and benchmarks to keep output short).
void setQuiet(bool quiet);

// The text with every control character (below 0x20, and 0x7f) written as \xNN and every
// backslash doubled, so the result is one printable line that reads back unambiguously.
std::string escaped(std::string_view text);

namespace detail {
template <class... Args>
void write(spdlog::level::level_enum level, spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::logger* logger = spdlog::default_logger_raw();
  if (!logger->should_log(level)) return;
  logger->log(level, "{}", escaped(fmt::format(fmt, std::forward<Args>(args)...)));
}
}  // namespace detail

template <class... Args>
void info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  detail::write(spdlog::level::info, fmt, std::forward<Args>(args)...);
}
template <class... Args>
void warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  detail::write(spdlog::level::warn, fmt, std::forward<Args>(args)...);
}
template <class... Args>
void error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  detail::write(spdlog::level::err, fmt, std::forward<Args>(args)...);
}

// Logs the warning only the first time this call site is reached with this key.
void warnOnce(const std::string& key, const std::string& message);

}  // namespace engine::log
