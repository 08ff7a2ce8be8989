#pragma once
// Decoding pictures (PNG, JPEG, WebP through SDL2_image) and writing PNG (libpng).

#include "engine/base/result.h"
#include "engine/gfx/texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Refuses pictures wider or taller than this, so a hostile file cannot ask for gigabytes.
constexpr int kMaxImageSide = 8192;

// Encoded files larger than 64 MiB are refused, and so are sides of 0 or above
// kMaxImageSide, read from the header before anything is decoded. Pixels come back as
// straight RGBA8, rows from the top, whatever the file's own format.
Result<ImageData> loadImageFile(const std::string& path);
Result<ImageData> decodeImage(const std::uint8_t* bytes, std::size_t size);
// 8-bit RGBA PNG; fails when rgba does not hold width x height x 4 bytes.
Result<std::vector<std::uint8_t>> encodePng(const ImageData& image);
// Writes through a temporary file and a rename, so a reader never sees half a picture.
Status writePngFile(const std::string& path, const ImageData& image);

}  // namespace engine
