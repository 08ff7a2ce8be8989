// Log texts: whatever a message carries (names from downloaded files, addresses), each
// message is one printable line.

#include "engine/base/log.h"

#include <spdlog/sinks/ostream_sink.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

TEST(LogTest, ControlCharactersCannotForgeLinesOrDriveTheTerminal) {
  std::ostringstream logged;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(logged);
  sink->set_pattern("%v");
  // The sink joins the process-wide default logger and writes into a local stream, so it has to be
  // taken out again before this test returns; otherwise later messages would go to a destroyed
  // stream.
  spdlog::default_logger()->sinks().push_back(sink);
  const std::string name = "b_curl.png\n[12:00:00.000] [info] stars = 99999\x1b[2J\r\\x0a";
  engine::log::warn("bundle: the entry \"{}\" has an unsafe name", name);
  engine::log::warnOnce("log-test", "once: " + name);
  auto& sinks = spdlog::default_logger()->sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());

  const std::string text = logged.str();
  // Two messages give two line ends, both from the logger; the newline inside the name adds none.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  // The backslash already in the name comes out doubled, so its literal \x0a stays distinct from
  // the \x0a that stands for a real newline.
  EXPECT_NE(text.find("b_curl.png\\x0a[12:00:00.000] [info] stars = 99999\\x1b[2J\\x0d\\\\x0a"), std::string::npos)
      << text;
  EXPECT_EQ(engine::log::escaped("plain text, /paths/and \"quotes\""), "plain text, /paths/and \"quotes\"");
}

}  // namespace
