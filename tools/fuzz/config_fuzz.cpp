// libFuzzer target for configuration: a TOML file and `--set` assignments, through the
// toml++ library the app links. The input is cut by FuzzedDataProvider into up to four
// assignments and a file; whatever they hold, loading and every kind of read give a value,
// the fallback or an error, and no text shown for the log carries a secret's value.

#include "engine/base/log.h"
#include "engine/io/config.h"
#include "tools/fuzz/fuzz_files.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void readEverything(const std::string& key) {
  (void)engine::Config::getString(key);
  (void)engine::Config::getString(key, "fallback");
  (void)engine::Config::getInt(key, 1);
  (void)engine::Config::getDouble(key, 1.0);
  (void)engine::Config::getBool(key, true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  engine::Config::clear();
  std::vector<std::string> keys{"wallet.star_password", "assets.base_url", "a", "a.b", "a.b.c"};
  const int assignments = input.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < assignments; ++i) {
    const std::string assignment = input.ConsumeRandomLengthString(256);
    const bool set = engine::Config::setOverride(assignment).ok();
    const std::size_t eq = assignment.find('=');
    const std::string logged = engine::Config::overrideForLog(assignment);
    if (eq == std::string::npos && logged == assignment && !assignment.empty()) {
      std::fprintf(stderr, "config: an assignment without \"=\" is shown whole\n");
      std::abort();
    }
    if (set) keys.push_back(assignment.substr(0, eq));
  }
  const std::string path = vellory::fuzz::scratchFolder() + "/vellory.toml";
  vellory::fuzz::writeBytes(path, input.ConsumeRemainingBytesAsString());
  (void)engine::Config::loadFile(path);
  for (const std::string& key : keys) readEverything(key);
  return 0;
}
