// libFuzzer target for the wallet reader: any bytes given to GameDataFormat::read (and so to
// NrbfReader) must give a record or an error, never a crash, a hang or an unbounded
// allocation. A record that reads must also survive our writer: writing it and reading
// the result gives the same record again, so nothing the reader accepts is lost on save.
// Built by hand with clang, outside the default build; see README.md beside this file.

#include "src/assets/game_data_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto record = GameDataFormat::read(bytes);
  if (!record) return 0;

  const std::string written = GameDataFormat::write(*record);
  auto back = GameDataFormat::read(written);
  if (!back) {
    std::fprintf(stderr, "a record that read does not read back after writing: %s\n", back.error().c_str());
    std::abort();
  }
  if (!(*back == *record)) {
    std::fprintf(stderr, "a record that read changed when written and read again\n");
    std::abort();
  }
  return 0;
}
