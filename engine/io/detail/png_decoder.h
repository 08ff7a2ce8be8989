#pragma once
// Decodes a PNG with libpng straight into the caller's row order: one pass, no intermediate
// surface and no copy. The pixels come out as SDL_image gives them (8 bits a channel,
// palette and grey expanded, transparency becoming alpha, no gamma change).

#include "engine/base/result.h"
#include "engine/gfx/texture.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine::detail {

// Nothing for files of 16 bits a channel, which are left to the general decoder.
std::optional<Result<ImageData>> decodePng(const std::uint8_t* bytes, std::size_t size, RowOrder order);

}  // namespace engine::detail
