#pragma once
// Decodes a PNG straight into the caller's row order: one pass, no intermediate
// surface and no copy. The pixels come out as SDL_image gives them (8 bits a channel,
// palette and grey expanded, transparency becoming alpha, no gamma change).

#include "engine/base/result.h"
#include "engine/gfx/texture.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine::detail {

// Nothing for files of 16 bits a channel, which are left to the general decoder. 8-bit RGB
// and RGBA files take the quicker way of plain_png.h; the others, and any of those it turns
// back, go through libpng.
std::optional<Result<ImageData>> decodePng(const std::uint8_t* bytes, std::size_t size, RowOrder order);
// The same through libpng alone (tests and fuzzing compare the two ways).
std::optional<Result<ImageData>> decodePngWithLibpng(const std::uint8_t* bytes, std::size_t size, RowOrder order);

}  // namespace engine::detail
