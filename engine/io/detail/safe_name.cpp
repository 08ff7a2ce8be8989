/*
 * Tests each character against fixed ASCII ranges, so the locale has no say.
 */
#include "engine/io/detail/safe_name.h"

namespace engine::detail {

bool isSafeFileName(std::string_view name) {
  // The dot test also refuses "." and "..".
  if (name.empty() || name.front() == '.') return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace engine::detail
