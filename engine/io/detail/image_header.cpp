#include "engine/io/detail/image_header.h"

#include <cstring>

namespace engine::detail {
namespace {

std::uint32_t bigEndian16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t littleEndian16(const std::uint8_t* p) { return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8); }
std::uint32_t littleEndian24(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
}
std::uint32_t littleEndian32(const std::uint8_t* p) {
  return littleEndian24(p) | (std::uint32_t{p[3]} << 24);
}

Error cutShort(const char* format) {
  return makeError(std::string("the ") + format + " picture is cut short before its size");
}

Result<ImageHeader> readPng(const std::uint8_t* bytes, std::size_t size) {
  // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4).
  if (size < 24) return cutShort("PNG");
  if (std::memcmp(bytes + 12, "IHDR", 4) != 0) {
    return makeError("the PNG picture does not start with its header chunk");
  }
  // Every chunk must be complete up to the end chunk. SDL_image's PNG reader does not
  // notice a short read, so a cut file would otherwise decode garbage or never finish.
  std::size_t pos = 8;
  while (true) {
    if (size - pos < 12) return makeError("the PNG picture is cut short before its end");
    const std::uint32_t length = bigEndian32(bytes + pos);
    if (length > 0x7FFFFFFFu) return makeError("the PNG picture has a malformed chunk");
    if (size - pos - 12 < length) return makeError("the PNG picture is cut short before its end");
    if (std::memcmp(bytes + pos + 4, "IEND", 4) == 0) break;
    pos += 12 + length;
  }
  return ImageHeader{ImageFormat::Png, bigEndian32(bytes + 16), bigEndian32(bytes + 20)};
}

bool isJpegFrameMarker(std::uint8_t marker) {
  // SOF0 to SOF15, except DHT (C4), JPG (C8) and DAC (CC), which share the range.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

Result<ImageHeader> readJpeg(const std::uint8_t* bytes, std::size_t size) {
  std::size_t pos = 2;  // after SOI
  while (true) {
    // Markers may be padded with any number of 0xFF bytes.
    while (pos < size && bytes[pos] == 0xFF) ++pos;
    if (pos >= size) return cutShort("JPEG");
    const std::uint8_t marker = bytes[pos++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) {
      return makeError("the JPEG picture has no frame header before its image data");
    }
    if (pos + 2 > size) return cutShort("JPEG");
    const std::size_t length = bigEndian16(bytes + pos);
    if (length < 2) return makeError("the JPEG picture has a malformed segment");
    if (isJpegFrameMarker(marker)) {
      // Length (2), precision (1), height (2), width (2).
      if (pos + 7 > size) return cutShort("JPEG");
      return ImageHeader{ImageFormat::Jpeg, bigEndian16(bytes + pos + 5), bigEndian16(bytes + pos + 3)};
    }
    pos += length;
  }
}

Result<ImageHeader> readWebP(const std::uint8_t* bytes, std::size_t size) {
  // "RIFF" size "WEBP", then the first chunk's four-character code and size.
  if (size < 30) return cutShort("WebP");
  const std::uint8_t* chunk = bytes + 12;
  const std::uint8_t* data = chunk + 8;
  if (std::memcmp(chunk, "VP8 ", 4) == 0) {
    // Frame tag (3), start code 9D 01 2A, then 14-bit width and height.
    if (data[3] != 0x9D || data[4] != 0x01 || data[5] != 0x2A) {
      return makeError("the WebP picture has a malformed lossy frame");
    }
    return ImageHeader{ImageFormat::WebP, littleEndian16(data + 6) & 0x3FFF, littleEndian16(data + 8) & 0x3FFF};
  }
  if (std::memcmp(chunk, "VP8L", 4) == 0) {
    // Signature 0x2F, then width - 1 and height - 1 in 14 bits each.
    if (data[0] != 0x2F) return makeError("the WebP picture has a malformed lossless frame");
    const std::uint32_t bits = littleEndian32(data + 1);
    return ImageHeader{ImageFormat::WebP, (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
  }
  if (std::memcmp(chunk, "VP8X", 4) == 0) {
    // Flags (4), then canvas width - 1 and height - 1 in 24 bits each.
    return ImageHeader{ImageFormat::WebP, littleEndian24(data + 4) + 1, littleEndian24(data + 7) + 1};
  }
  return makeError("the WebP picture has an unknown first chunk");
}

}  // namespace

Result<ImageHeader> readImageHeader(const std::uint8_t* bytes, std::size_t size) {
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && std::memcmp(bytes, kPng, 8) == 0) return readPng(bytes, size);
  if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return readJpeg(bytes, size);
  if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WEBP", 4) == 0) {
    return readWebP(bytes, size);
  }
  return makeError("not a PNG, JPEG or WebP picture");
}

}  // namespace engine::detail
