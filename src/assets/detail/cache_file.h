#pragma once
// Writing a file of the device cache whole or not at all, keeping the system's error code so
// the caller can tell a full disk from other failures.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assets_detail {

struct WriteError {
  int code = 0;  // errno
  std::string message;
};

// Writes bytes to a temporary file beside path, flushes it and renames it over path. On
// failure the temporary file is removed, path keeps what it held before, and the error is
// returned.
std::optional<WriteError> replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace assets_detail
