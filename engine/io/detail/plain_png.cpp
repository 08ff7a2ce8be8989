#include "engine/io/detail/plain_png.h"

#include <libdeflate.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace engine::detail {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint32_t kMaxChunkLength = 0x7fffffff;
// libpng refuses larger chunks other than image data.
constexpr std::uint32_t kMaxOtherChunkLength = 8000000;

std::uint32_t bigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool isType(const std::uint8_t* type, const char (&name)[5]) { return std::memcmp(type, name, 4) == 0; }

bool lettersOnly(const std::uint8_t* type) {
  for (int i = 0; i < 4; ++i) {
    const std::uint8_t c = type[i] & 0xdf;  // upper case
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

std::uint8_t paeth(int left, int up, int upLeft) {
  const int toLeft = std::abs(up - upLeft);
  const int toUp = std::abs(left - upLeft);
  const int toUpLeft = std::abs(left + up - 2 * upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<std::uint8_t>(left);
  return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes one row's filter in place; `prior` is the row above, already unfiltered (zeros
// above the first row; never the same memory). False for a filter type that does not exist.
template <int Bpp>
bool unfilter(std::uint8_t filter, std::uint8_t* __restrict row, const std::uint8_t* __restrict prior, std::size_t length) {
  switch (filter) {
    case 0: return true;
    case 1:
      for (std::size_t i = Bpp; i < length; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - Bpp]);
      return true;
    case 2:
      for (std::size_t i = 0; i < length; ++i) row[i] = static_cast<std::uint8_t>(row[i] + prior[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < Bpp; ++i) row[i] = static_cast<std::uint8_t>(row[i] + (prior[i] >> 1));
      for (std::size_t i = Bpp; i < length; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - Bpp] + prior[i]) >> 1));
      return true;
    case 4:
      for (std::size_t i = 0; i < Bpp; ++i) row[i] = static_cast<std::uint8_t>(row[i] + prior[i]);
      for (std::size_t i = Bpp; i < length; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + paeth(row[i - Bpp], prior[i], prior[i - Bpp]));
      return true;
    default: return false;
  }
}

// Unfilters the rows held at `at` in `buffer` (each a filter byte and its pixels) and writes
// them top first as RGBA from the buffer's start. The rows of RGBA pictures are one byte
// longer than the RGBA rows written, those of RGB pictures lie at the buffer's end: a row
// written never reaches one still to be read. The row above is kept aside, since its pixels
// may be written over before the next row is unfiltered.
template <int Bpp>
bool unfilterRows(std::uint8_t* buffer, std::size_t at, std::size_t width, std::size_t height) {
  const std::size_t length = width * Bpp;
  const std::size_t stride = length + 1;
  std::vector<std::uint8_t> prior(length, 0);
  for (std::size_t y = 0; y < height; ++y) {
    std::uint8_t* row = buffer + at + stride * y + 1;
    if (!unfilter<Bpp>(row[-1], row, prior.data(), length)) return false;
    std::memcpy(prior.data(), row, length);
    std::uint8_t* to = buffer + width * 4 * y;
    if constexpr (Bpp == 4) {
      std::memmove(to, row, length);
    } else {
      const std::uint8_t* from = prior.data();
      std::size_t x = 0;
      if constexpr (std::endian::native == std::endian::little) {
        // Four bytes at a time (the fourth is the next pixel's red), alpha set over it.
        for (; x + 1 < width; ++x) {
          std::uint32_t pixel;
          std::memcpy(&pixel, from + 3 * x, 4);
          pixel |= 0xff000000u;
          std::memcpy(to + 4 * x, &pixel, 4);
        }
      }
      for (; x < width; ++x) {
        to[4 * x] = from[3 * x];
        to[4 * x + 1] = from[3 * x + 1];
        to[4 * x + 2] = from[3 * x + 2];
        to[4 * x + 3] = 0xff;
      }
    }
  }
  return true;
}

struct Header {
  std::uint32_t width = 0, height = 0;
  int bpp = 0;  // 3 for RGB, 4 for RGBA; 0 for what this decoder leaves to libpng
};

Header readHeader(const std::uint8_t* data) {
  Header h;
  h.width = bigEndian(data);
  h.height = bigEndian(data + 4);
  const std::uint8_t depth = data[8], colour = data[9], compression = data[10], filter = data[11], interlace = data[12];
  if (h.width == 0 || h.height == 0 || h.width > kMaxChunkLength || h.height > kMaxChunkLength) return h;
  if (depth != 8 || compression != 0 || filter != 0 || interlace != 0) return h;
  if (colour == 2) h.bpp = 3;
  else if (colour == 6) h.bpp = 4;
  return h;
}

}  // namespace

std::optional<ImageData> decodePlainPng(const std::uint8_t* bytes, std::size_t size, RowOrder order) {
  if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) return std::nullopt;
  Header header;
  bool seenHeader = false, inData = false, dataEnded = false, ended = false;
  std::vector<std::uint8_t> compressed;
  std::size_t at = sizeof kSignature;
  while (!ended && size - at >= 12) {
    const std::uint32_t length = bigEndian(bytes + at);
    if (length > kMaxChunkLength || length > size - at - 12) return std::nullopt;
    const std::uint8_t* type = bytes + at + 4;
    const std::uint8_t* data = type + 4;
    if (!lettersOnly(type) || libdeflate_crc32(0, type, length + 4) != bigEndian(data + length)) return std::nullopt;
    at += std::size_t{12} + length;
    const bool imageData = isType(type, "IDAT");
    if (!imageData && length > kMaxOtherChunkLength) return std::nullopt;
    if (!seenHeader) {
      if (!isType(type, "IHDR") || length != 13) return std::nullopt;
      header = readHeader(data);
      if (header.bpp == 0) return std::nullopt;
      seenHeader = true;
    } else if (imageData) {
      if (dataEnded) return std::nullopt;
      inData = true;
      compressed.insert(compressed.end(), data, data + length);
    } else if (isType(type, "IEND")) {
      ended = true;
    } else {
      // Only ancillary chunks (a lower-case first letter) that leave the pixels as they are:
      // a transparency key would change them, and any other critical chunk is libpng's.
      if ((type[0] & 0x20) == 0 || isType(type, "tRNS")) return std::nullopt;
      if (inData) dataEnded = true;
    }
  }
  if (!ended || !inData) return std::nullopt;
  const std::size_t width = header.width, height = header.height;
  const std::size_t stride = width * static_cast<std::size_t>(header.bpp) + 1;
  if (stride > SIZE_MAX / height / 2) return std::nullopt;
  const std::size_t filteredSize = stride * height;
  // libdeflate looks back as far as 32 KiB whatever window the zlib header declares, libpng
  // refuses to look further than it: the window must cover the data (small pictures get
  // small windows) or be the largest.
  if (compressed.size() < 2) return std::nullopt;
  const int windowBits = (compressed[0] >> 4) + 8;
  if (windowBits > 15 || (windowBits < 15 && filteredSize > (std::size_t{1} << windowBits))) return std::nullopt;
  // The rows inflate into the picture's own buffer (see unfilterRows): no second copy of it.
  const std::size_t rowBytes = width * 4;
  const std::size_t pixelBytes = rowBytes * height;
  const std::size_t bufferBytes = std::max(pixelBytes, filteredSize);
  const std::size_t rowsAt = bufferBytes - filteredSize;
  const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
  if (!decompressor) return std::nullopt;
  ImageData image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.rgba.resize(bufferBytes);
  std::size_t consumed = 0;
  if (libdeflate_zlib_decompress_ex(decompressor.get(), compressed.data(), compressed.size(), image.rgba.data() + rowsAt,
                                    filteredSize, &consumed, nullptr) != LIBDEFLATE_SUCCESS ||
      consumed != compressed.size()) {
    return std::nullopt;
  }
  compressed = {};
  const bool unfiltered = header.bpp == 4 ? unfilterRows<4>(image.rgba.data(), rowsAt, width, height)
                                          : unfilterRows<3>(image.rgba.data(), rowsAt, width, height);
  if (!unfiltered) return std::nullopt;
  image.rgba.resize(pixelBytes);
  if (order == RowOrder::BottomFirst) flipRowsInPlace(image);
  return image;
}

}  // namespace engine::detail
