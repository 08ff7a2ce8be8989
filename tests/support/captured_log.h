/*
 * Adds a string-backed sink to spdlog's default logger on construction and takes it out on
 * destruction, so a test can search what was logged in between.
 */
#pragma once
// Collects the log's warnings and errors while it exists.

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

namespace vellory::test {

class CapturedLog {
 public:
  CapturedLog() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(text_)) {
    spdlog::default_logger()->sinks().push_back(sink_);
  }
  ~CapturedLog() {
    auto& sinks = spdlog::default_logger()->sinks();
    // Removes by pointer, so other sinks stay.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
  }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;
  std::string text() const { return text_.str(); }
  bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }
  void clear() { text_.str({}); }

 private:
  // Declared before the sink, which writes into it: built first, destroyed last.
  std::ostringstream text_;
  std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

}  // namespace vellory::test
