#pragma once
// Decoding pictures (PNG, JPEG, WebP through SDL2_image) and writing PNG (libdeflate).

#include "engine/base/result.h"
#include "engine/gfx/texture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Refuses pictures wider or taller than this, so a hostile file cannot ask for gigabytes.
constexpr int kMaxImageSide = 8192;

// Encoded files larger than 64 MiB are refused, and so are sides of 0 or above
// kMaxImageSide, read from the header before anything is decoded. Pixels come back as
// straight RGBA8, rows in `order` (from the top unless asked), whatever the file's format.
Result<ImageData> loadImageFile(const std::string& path, RowOrder order = RowOrder::TopFirst);
Result<ImageData> decodeImage(const std::uint8_t* bytes, std::size_t size,
                              RowOrder order = RowOrder::TopFirst);
// The format and size a picture file declares, after the same checks loadImageFile makes
// before decoding (a PNG must also be complete up to its end), without decoding it.
struct ImageSize {
  int width = 0, height = 0;
};
Result<ImageSize> readImageSize(const std::string& path);
// The compression level PNG files are written with unless a caller says otherwise: the
// setting "graphics.png_level" (0 stores, 12 packs hardest; kDefaultPngLevel when unset).
constexpr int kDefaultPngLevel = 1;
int pngLevelSetting();
// 8-bit RGBA PNG in one pass (libdeflate, rows unfiltered: flat artwork packs best so);
// fails when rgba does not hold width x height x 4 bytes. No level: pngLevelSetting().
Result<std::vector<std::uint8_t>> encodePng(const ImageData& image, std::optional<int> level = std::nullopt);
// Writes through a temporary file and a rename, so a reader never sees half a picture.
Status writePngFile(const std::string& path, const ImageData& image);

}  // namespace engine
