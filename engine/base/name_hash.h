#pragma once
// A short, stable file name for a longer text: FNV-1a (64 bits) of its bytes as 16 hex
// digits. Not a check of the text: names can collide, so whoever reads the file back keeps
// the text in it and compares.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline std::string nameHash(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  std::string name(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) name[static_cast<std::size_t>(i)] = "0123456789abcdef"[h & 0xF];
  return name;
}

}  // namespace engine
