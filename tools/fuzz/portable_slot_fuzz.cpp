// libFuzzer target for the portable portrait file (PortableSlot::read): any bytes give a slot
// or a reason it is refused, never a crash, a hang or undefined behaviour. A slot that reads
// is written again and reads back equal.

#include "engine/base/log.h"
#include "src/saves/portable_slot.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool same(const PortableSlot::Slot& a, const PortableSlot::Slot& b) {
  if (a.name != b.name || a.notes != b.notes || a.entries.size() != b.entries.size() ||
      a.pictures.size() != b.pictures.size())
    return false;
  for (std::size_t i = 0; i < a.entries.size(); ++i)
    if (a.entries[i].key != b.entries[i].key || a.entries[i].value != b.entries[i].value) return false;
  for (std::size_t i = 0; i < a.pictures.size(); ++i)
    if (a.pictures[i].path != b.pictures[i].path || a.pictures[i].bytes != b.pictures[i].bytes) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto slot = PortableSlot::read(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!slot) return 0;
  auto again = PortableSlot::read(PortableSlot::write(*slot));
  if (!again || !same(*slot, *again)) std::abort();  // what reads must survive its own writing
  return 0;
}
