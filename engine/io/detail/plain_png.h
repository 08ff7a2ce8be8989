#pragma once
// The quick way through the most common PNG pictures: 8-bit RGB or RGBA, not interlaced,
// with nothing that changes the pixels (no transparency key, no palette). The chunks' CRCs
// are checked, the joined image data inflates with libdeflate in one call into its exact
// size, and the rows are unfiltered and written out in the caller's order as RGBA. The
// pixels are the ones libpng gives for the same file.
//
// Anything else, and any file with a fault (a bad CRC, chunks out of order, data of the wrong
// size, an unknown filter), gets nothing back: the caller decodes it with libpng, which
// decides and words the error. One difference remains: libdeflate reads a few deflate codes
// that zlib refuses as invalid, so such a file decodes here when the zlib checksum of its
// pixels still matches, where libpng would refuse it.

#include "engine/gfx/texture.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine::detail {

std::optional<ImageData> decodePlainPng(const std::uint8_t* bytes, std::size_t size, RowOrder order);

}  // namespace engine::detail
