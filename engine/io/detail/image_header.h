#pragma once
// Reads a picture's format and size from its first bytes, without decoding it, so that a
// file claiming enormous sides is refused before any decoder allocates memory for it.

#include "engine/base/result.h"

#include <cstddef>
#include <cstdint>

namespace engine::detail {

enum class ImageFormat { Png, Jpeg, WebP };

struct ImageHeader {
  ImageFormat format = ImageFormat::Png;
  long long width = 0;
  long long height = 0;
};

// Recognises PNG, JPEG and WebP; anything else, or a header cut short, is an error. A PNG
// must also hold every chunk complete up to its end chunk.
Result<ImageHeader> readImageHeader(const std::uint8_t* bytes, std::size_t size);

}  // namespace engine::detail
