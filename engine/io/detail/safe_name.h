#pragma once
// Names that come from data files (manifests, bundles) and become parts of paths.

#include <string_view>

namespace engine::detail {

// True for a non-empty name of letters, digits, "_", "-" and "." that does not start with
// ".": it cannot climb out of its folder, name a hidden file or hold a separator.
bool isSafeFileName(std::string_view name);

}  // namespace engine::detail
