/*
 * Turns encoded pictures into straight RGBA8 pixels, and such pixels back into PNG. Decoding
 * begins with checkedHeader, which limits the encoded size and the declared sides. A PNG then goes
 * to decodePng; what that turns down, and the other formats, go to SDL_image and if needed through
 * a conversion to RGBA32. readImageSize stops after the header checks. The file functions wrap the
 * ones that work in memory and put the path in front of their errors.
 */
#include "engine/io/image_codec.h"

#include "engine/io/config.h"
#include "engine/io/detail/image_header.h"
#include "engine/io/detail/png_decoder.h"
#include "engine/io/detail/png_encoder.h"
#include "engine/io/detail/sdl_image_api.h"
#include "engine/io/paths.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Encoded pictures larger than this are refused before decoding.
constexpr std::size_t kMaxEncodedBytes = 64u << 20;

// SDL_image takes the format as a short type name; the last return covers a value the switch does
// not name.
const char* sdlTypeName(detail::ImageFormat format) {
  switch (format) {
    case detail::ImageFormat::Png: return "PNG";
    case detail::ImageFormat::Jpeg: return "JPG";
    case detail::ImageFormat::WebP: return "WEBP";
  }
  return "PNG";
}

std::string sizeText(long long width, long long height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Takes long long so that a side is compared before it is narrowed to int.
bool sideAllowed(long long side) { return side > 0 && side <= kMaxImageSide; }

// The header of an encoded picture, refused when the file or its sides are too large.
Result<detail::ImageHeader> checkedHeader(const std::uint8_t* bytes, std::size_t size) {
  if (!bytes || size == 0) return makeError("the picture is empty");
  if (size > kMaxEncodedBytes) {
    return makeError("the picture file is " + std::to_string(size) + " bytes, more than the limit of " +
                     std::to_string(kMaxEncodedBytes));
  }
  auto header = detail::readImageHeader(bytes, size);
  if (!header) return makeError(header.error());
  // With both sides at the limit the pixels take 8192 x 8192 x 4 bytes, which is 256 MiB.
  if (!sideAllowed(header->width) || !sideAllowed(header->height)) {
    return makeError("the picture claims " + sizeText(header->width, header->height) +
                     " pixels; sides must be from 1 to " + std::to_string(kMaxImageSide));
  }
  return header;
}

}  // namespace

Result<ImageData> decodeImage(const std::uint8_t* bytes, std::size_t size, RowOrder order) {
  // The header's size is checked before the decoder allocates anything for it.
  auto header = checkedHeader(bytes, size);
  if (!header) return makeError(header.error());
  if (header->format == detail::ImageFormat::Png) {
    // A PNG that decodePng turns down is not an error yet: its message is dropped and SDL_image
    // tries the same bytes.
    if (auto decoded = detail::decodePng(bytes, size, order)) return std::move(*decoded);
  }

  const Result<detail::SdlImageApi>& sdlImage = detail::sdlImageApi();
  if (!sdlImage) return makeError("the picture cannot be decoded: " + sdlImage.error());
  // The cast to int holds because checkedHeader has limited size to 64 MiB. The stream reads from
  // bytes directly, so they must stay valid until the load is done.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!rw) return makeError(std::string("cannot read the picture: ") + SDL_GetError());
  // The 1 hands rw over: SDL_image closes it, also when loading fails.
  SDL_Surface* decoded = sdlImage->loadTypedRw(rw, 1, sdlTypeName(header->format));
  if (!decoded) return makeError(std::string("the picture cannot be decoded: ") + SDL_GetError());

  // Checked again on the decoded surface, since the allocation below goes by these sides and not
  // by the header's.
  if (!sideAllowed(decoded->w) || !sideAllowed(decoded->h)) {
    const std::string message = "the picture is " + sizeText(decoded->w, decoded->h) +
                                " pixels; sides must be from 1 to " + std::to_string(kMaxImageSide);
    SDL_FreeSurface(decoded);
    return makeError(message);
  }

  // RGBA32 is R, G, B, A in memory order whatever the machine's byte order. SDL surfaces
  // hold straight alpha, and a colour key or palette alpha becomes the alpha channel.
  SDL_Surface* rgba = decoded;
  if (decoded->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_HasColorKey(decoded)) {
    rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    // From here one surface is left to free, the one in rgba; the source goes even when the
    // conversion failed.
    SDL_FreeSurface(decoded);
    if (!rgba) return makeError(std::string("cannot convert the picture to RGBA: ") + SDL_GetError());
  }

  ImageData image;
  image.width = rgba->w;
  image.height = rgba->h;
  // Rows are packed here, while the surface's pitch may include padding, so the copy goes row by
  // row.
  const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  image.rgba.resize(rowBytes * static_cast<std::size_t>(rgba->h));
  if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    // Bottom first mirrors the rows: with a height of 3, source row 0 lands in row 2 and row 1
    // stays.
    const int to = order == RowOrder::TopFirst ? y : rgba->h - 1 - y;
    std::memcpy(image.rgba.data() + rowBytes * static_cast<std::size_t>(to),
                src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), rowBytes);
  }
  if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

Result<ImageData> loadImageFile(const std::string& path, RowOrder order) {
  auto bytes = readFile(path, kMaxEncodedBytes);
  if (!bytes) return makeError(bytes.error());
  auto image = decodeImage(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(), order);
  if (!image) return makeError(path + ": " + image.error());
  return image;
}

Result<ImageSize> readImageSize(const std::string& path) {
  auto bytes = readFile(path, kMaxEncodedBytes);
  if (!bytes) return makeError(bytes.error());
  auto header = checkedHeader(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
  if (!header) return makeError(path + ": " + header.error());
  return ImageSize{static_cast<int>(header->width), static_cast<int>(header->height)};
}

int pngLevelSetting() {
  // A setting out of range is clamped, not refused, and this happens in long long so that a huge
  // value is not cut off by the cast first.
  const long long level = Config::getInt("graphics.png_level", kDefaultPngLevel);
  return static_cast<int>(std::clamp<long long>(level, detail::kMinPngLevel, detail::kMaxPngLevel));
}

Result<std::vector<std::uint8_t>> encodePng(const ImageData& image, std::optional<int> level) {
  // Ruled out first, as a negative side would become a huge size_t in the product below.
  if (image.width <= 0 || image.height <= 0) {
    return makeError("cannot encode a picture of " + sizeText(image.width, image.height) + " pixels");
  }
  const std::size_t expected =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  // encodeRgbaPng gets a bare pointer and no length, so the buffer must match exactly: 2 x 3
  // pixels need 24 bytes.
  if (image.rgba.size() != expected) {
    return makeError("cannot encode the picture: " + sizeText(image.width, image.height) + " needs " +
                     std::to_string(expected) + " bytes of RGBA, it has " +
                     std::to_string(image.rgba.size()));
  }
  std::vector<std::uint8_t> out =
      detail::encodeRgbaPng(image.rgba.data(), image.width, image.height, level.value_or(pngLevelSetting()));
  if (out.empty()) return makeError("cannot encode the picture as PNG: out of memory");
  return out;
}

Status writePngFile(const std::string& path, const ImageData& image) {
  // Encoded fully in memory first, so a failure here leaves a file already at path as it was.
  auto bytes = encodePng(image);
  if (!bytes) return makeError(path + ": " + bytes.error());
  return writeFileAtomically(path, std::string(bytes->begin(), bytes->end()));
}

}  // namespace engine
