/*
 * Builds a complete PNG file in memory from RGBA pixels. The rows are first copied into one buffer
 * with a filter byte before each, that buffer is compressed into a zlib stream, and the result is
 * wrapped in three chunks: header, data, end. A failure to compress gives an empty vector before
 * any of the file is written.
 */
#include "engine/io/detail/png_encoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace engine::detail {
namespace {

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 24));
  out.push_back(static_cast<std::uint8_t>(value >> 16));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// Appends a chunk: length, type, data, and the CRC of type and data.
void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
              std::size_t size) {
  putBigEndian(out, static_cast<std::uint32_t>(size));
  // Kept as an index, not a pointer, because the inserts below may move the vector's memory.
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  // The CRC is read back from out, where type and data now lie side by side; the 4 adds the type,
  // which the length field leaves out.
  putBigEndian(out, libdeflate_crc32(0, out.data() + typeAt, size + 4));
}

}  // namespace

std::vector<std::uint8_t> encodeRgbaPng(const std::uint8_t* rgba, int width, int height, int level) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  const auto rows = static_cast<std::size_t>(height);

  // Each row is its filter byte (0: none) followed by the row's bytes.
  std::vector<std::uint8_t> raw((row + 1) * rows);
  // With width 2 a row is 8 bytes, so filter bytes fall at 0, 9, 18 and pixels start one byte
  // after each.
  for (std::size_t y = 0; y < rows; ++y) {
    raw[y * (row + 1)] = 0;
    std::memcpy(&raw[y * (row + 1) + 1], rgba + y * row, row);
  }

  std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
      libdeflate_alloc_compressor(std::clamp(level, kMinPngLevel, kMaxPngLevel)));
  if (!compressor) return {};
  std::vector<std::uint8_t> idat(libdeflate_zlib_compress_bound(compressor.get(), raw.size()));
  const std::size_t packed =
      libdeflate_zlib_compress(compressor.get(), raw.data(), raw.size(), idat.data(), idat.size());
  if (packed == 0) return {};  // cannot happen within the bound; treated as a failure

  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> out;
  // The 64 covers everything around the packed data: signature 8, header chunk 25, and 12 each for
  // the data and end chunks' framing, 57 in all.
  out.reserve(packed + 64);
  out.insert(out.end(), kSignature, kSignature + 8);
  std::vector<std::uint8_t> header;
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  putChunk(out, "IHDR", header.data(), header.size());
  putChunk(out, "IDAT", idat.data(), packed);
  putChunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace engine::detail
