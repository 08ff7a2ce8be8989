// libFuzzer target for the script parser: any text gives the parsed commands or an error
// naming a line, never a crash, a hang or undefined behaviour (numbers out of range included).
// The engine's own commands and the widget commands are registered; nothing runs.

#include "engine/app/script.h"
#include "engine/app/widget_commands.h"
#include "engine/base/log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  engine::WidgetCommands::registerAll();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto parsed = engine::Script::parse(text);
  if (!parsed && parsed.error().find("line ") == std::string::npos) {
    std::fprintf(stderr, "script: an error without its line: %s\n", parsed.error().c_str());
    std::abort();
  }
  return 0;
}
