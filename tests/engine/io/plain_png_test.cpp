// The quick PNG decoder against libpng: for every kind of file it takes (RGB and RGBA, each
// filter type, odd sizes, image data split over many chunks) its pixels are libpng's in both
// row orders; every other kind, and every damaged file, it turns back, so libpng decides.

#include "engine/io/detail/plain_png.h"
#include "engine/io/detail/png_decoder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace engine;
using engine::detail::decodePlainPng;
using engine::detail::decodePngWithLibpng;

namespace {

// The defaults describe a small RGB file that the quick decoder takes, so a test changes just the
// fields that matter to it.
struct Kind {
  std::string name;
  int colour = PNG_COLOR_TYPE_RGB;
  int width = 5, height = 4;
  int filters = PNG_ALL_FILTERS;
  int depth = 8;
  bool interlaced = false;
  bool transparencyKey = false;
  // Far more than the 5 by 4 default image needs, so that image gets a single IDAT chunk, which
  // the damage test relies on.
  std::size_t chunkBytes = 8192;  // libpng's buffer for each IDAT chunk
};

int channels(int colour) {
  switch (colour) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGBA: return 4;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    default: return 1;
  }
}

// libpng hands over the file piece by piece; the io pointer is the vector that writeInto passed to
// png_set_write_fn.
void append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Pixels with flat runs, gradients and noise, so that every filter has work to do.
std::vector<std::uint8_t> pixelsOf(const Kind& k) {
  const int bytes = channels(k.colour) * (k.depth / 8);
  std::vector<std::uint8_t> p(static_cast<std::size_t>(k.width) * k.height * bytes);
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < p.size(); ++i) {
    // A generator with a fixed start, so each run makes the same image; the unsigned product wraps
    // by definition. The top byte is used below because the low bits of such a generator repeat
    // quickly.
    noise = noise * 1103515245 + 12345;
    // With 3 bytes a pixel and a width of 5, byte 20 belongs to pixel 6, which is x = 1, y = 1.
    const std::size_t x = i / bytes % k.width, y = i / bytes / k.width;
    // Each third row is a gradient; in the others one pixel in four is noise and the rest are a
    // flat 200. The pixel at x = 1, y = 1 is flat, as (1 + 1) % 4 is 2.
    p[i] = static_cast<std::uint8_t>(y % 3 == 0 ? x * 7 + y : (x + y) % 4 == 0 ? noise >> 24 : 200);
  }
  // The palette written below has 3 entries, so an index must stay under 3.
  if (k.colour == PNG_COLOR_TYPE_PALETTE)
    for (auto& v : p) v %= 3;
  return p;
}

// libpng's long jump on an error comes back here: nothing with a destructor lives in this frame.
bool writeInto(std::vector<std::uint8_t>* out, const Kind& k, png_bytepp rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Both pointers are set before this point and left alone until they are destroyed, so they are
  // still valid when an error jumps back here.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, append, nullptr);
  png_set_filter(png, 0, k.filters);
  // Limits how much compressed data goes into one IDAT chunk; a small value splits the image over
  // many.
  png_set_compression_buffer_size(png, k.chunkBytes);
  png_set_IHDR(png, info, static_cast<png_uint_32>(k.width), static_cast<png_uint_32>(k.height), k.depth, k.colour,
               k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  const png_color palette[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  if (k.colour == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 3);
  png_color_16 key{};
  // The same value as the flat pixels, so the key matches real pixels and the file cannot be
  // decoded rightly by ignoring it.
  key.red = key.green = key.blue = key.gray = 200;
  if (k.transparencyKey) png_set_tRNS(png, info, nullptr, 0, &key);
  png_write_info(png, info);
  if (k.interlaced) png_set_interlace_handling(png);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Owns the pixels, row pointers and output, so that a long jump inside writeInto skips no
// destructor. An empty result means that libpng failed.
std::vector<std::uint8_t> writePng(const Kind& k) {
  std::vector<std::uint8_t> pixels = pixelsOf(k);
  std::vector<png_bytep> rows(static_cast<std::size_t>(k.height));
  // The default size in RGBA has 80 bytes over 4 rows, so 20 a row; 16-bit samples are counted in
  // as well.
  const std::size_t rowBytes = pixels.size() / static_cast<std::size_t>(k.height);
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = pixels.data() + rowBytes * y;
  std::vector<std::uint8_t> out;
  if (!writeInto(&out, k, rows.data())) out.clear();
  return out;
}

// PNG numbers are big-endian: 0, 0, 1, 2 reads as 258. Each byte is widened first, since shifting
// a plain int by 24 could reach its sign bit.
std::uint32_t lengthAt(const std::vector<std::uint8_t>& png, std::size_t at) {
  return (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) | (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
}

// Where the chunk of this type starts (its length field), or npos.
std::size_t chunkAt(const std::vector<std::uint8_t>& png, const char* type) {
  // Starts after the 8-byte signature. A chunk is 4 bytes of length, 4 of type, the data and 4 of
  // CRC, so IHDR with its 13 bytes takes the walk from 8 to 33.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
    at += 12 + lengthAt(png, at);
  }
  return std::string::npos;
}

// A chunk with a correct CRC, put in before IEND.
std::vector<std::uint8_t> withChunk(std::vector<std::uint8_t> png, const char* type, const std::vector<std::uint8_t>& data) {
  // Just the lowest length byte is filled in, so the data must be shorter than 256 bytes.
  std::vector<std::uint8_t> chunk = {0, 0, 0, static_cast<std::uint8_t>(data.size())};
  for (int i = 0; i < 4; ++i) chunk.push_back(static_cast<std::uint8_t>(type[i]));
  for (std::uint8_t byte : data) chunk.push_back(byte);
  // The CRC covers the type and the data but not the length field, hence the 4 bytes skipped.
  const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<std::uint8_t>(crc >> shift));
  png.insert(png.begin() + static_cast<std::ptrdiff_t>(chunkAt(png, "IEND")), chunk.begin(), chunk.end());
  return png;
}

// A failed ASSERT here leaves this helper and not the calling test, so the files after it are
// still compared.
void expectLibpngsPixels(const std::vector<std::uint8_t>& png, const std::string& name) {
  for (RowOrder order : {RowOrder::TopFirst, RowOrder::BottomFirst}) {
    auto plain = decodePlainPng(png.data(), png.size(), order);
    auto libpng = decodePngWithLibpng(png.data(), png.size(), order);
    ASSERT_TRUE(plain.has_value()) << name << ": turned back";
    ASSERT_TRUE(libpng && libpng->ok()) << name;
    EXPECT_EQ(plain->width, (*libpng)->width) << name;
    EXPECT_EQ(plain->height, (*libpng)->height) << name;
    // Compared as a bool so that a mismatch does not print whole images.
    EXPECT_TRUE(plain->rgba == (*libpng)->rgba) << name << (order == RowOrder::TopFirst ? " top first" : " bottom first");
  }
}

TEST(PlainPng, GivesLibpngsPixelsForEveryFilterSizeAndChunking) {
  const std::vector<std::pair<const char*, int>> filters = {{"none", PNG_FILTER_NONE}, {"sub", PNG_FILTER_SUB},
                                                            {"up", PNG_FILTER_UP},     {"average", PNG_FILTER_AVG},
                                                            {"paeth", PNG_FILTER_PAETH}, {"adaptive", PNG_ALL_FILTERS}};
  // 2 colours, 6 filters and 4 sizes make 48 files. A width of 1 leaves no pixel to the left to
  // predict from, a height of 1 no row above.
  for (int colour : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGBA})
    for (const auto& [filterName, filter] : filters)
      for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {1, 9}, {37, 1}, {37, 33}}) {
        Kind k;
        k.colour = colour;
        k.filters = filter;
        k.width = w;
        k.height = h;
        k.chunkBytes = 64;  // many IDAT chunks
        k.name = std::string(colour == PNG_COLOR_TYPE_RGB ? "rgb " : "rgba ") + filterName + " " + std::to_string(w) +
                 "x" + std::to_string(h);
        const std::vector<std::uint8_t> png = writePng(k);
        ASSERT_FALSE(png.empty()) << k.name;
        expectLibpngsPixels(png, k.name);
      }
  // Ancillary chunks that do not change the pixels are passed over.
  Kind text;
  text.colour = PNG_COLOR_TYPE_RGBA;
  expectLibpngsPixels(withChunk(writePng(text), "tEXt", {'a', 0, 'b'}), "rgba with a text chunk");
}

TEST(PlainPng, LeavesOtherKindsAndDamagedFilesToLibpng) {
  Kind rgba;
  rgba.colour = PNG_COLOR_TYPE_RGBA;
  const std::vector<std::uint8_t> good = withChunk(writePng(rgba), "tEXt", {'a', 0, 'b'});
  // Flips one bit and leaves the CRC as it was. Data begins 8 bytes into a chunk, so offset 9 is
  // its second data byte.
  auto damaged = [&](const char* type, std::size_t offset) {
    std::vector<std::uint8_t> png = good;
    png[chunkAt(png, type) + offset] ^= 0x10;
    return png;
  };
  // The zlib checksum ends the (only) image data chunk; its chunk CRC is made right again.
  std::vector<std::uint8_t> adler = good;
  const std::size_t idat = chunkAt(adler, "IDAT");
  const std::uint32_t idatLength = lengthAt(adler, idat);
  // The last data byte is the end of the zlib stream's checksum; the pixels themselves stay
  // intact.
  adler[idat + 8 + idatLength - 1] ^= 1;
  const uLong crc = crc32(0, adler.data() + idat + 4, idatLength + 4);
  for (int i = 0; i < 4; ++i) adler[idat + 8 + idatLength + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));

  Kind palette, grey, key, interlaced, deep;
  palette.colour = PNG_COLOR_TYPE_PALETTE;
  grey.colour = PNG_COLOR_TYPE_GRAY_ALPHA;
  key.transparencyKey = true;
  interlaced.colour = PNG_COLOR_TYPE_RGBA;
  interlaced.interlaced = true;
  deep.depth = 16;
  struct Case {
    std::string name;
    std::vector<std::uint8_t> png;
    // Whether decodePngWithLibpng gives an image; the quick decoder has to turn back each of these
    // files either way.
    bool libpngDecodes;
  };
  // libpng gives up on a bad CRC in a critical chunk but passes over one in a text chunk. Cutting
  // 20 bytes takes the 12 of IEND and 8 of the 15 of the text chunk, so the image data is whole
  // and the file still has to fail. The last row keeps 4 bytes of image data.
  const std::vector<Case> cases = {
      {"palette", writePng(palette), true},
      {"grey and alpha", writePng(grey), true},
      {"rgb with a transparency key", writePng(key), true},
      {"interlaced", writePng(interlaced), true},
      {"16 bits a channel (the general decoder's)", writePng(deep), false},
      {"a damaged image data chunk", damaged("IDAT", 9), false},
      {"a damaged header", damaged("IHDR", 9), false},
      {"a damaged text chunk", damaged("tEXt", 9), true},
      {"a wrong zlib checksum (libpng does not check it)", adler, true},
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 20), false},
      {"cut inside the image data", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(idat) + 12), false},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(decodePlainPng(c.png.data(), c.png.size(), RowOrder::TopFirst)) << c.name;
    auto libpng = decodePngWithLibpng(c.png.data(), c.png.size(), RowOrder::TopFirst);
    // No result and a result holding an error both count as not decoded.
    EXPECT_EQ(libpng && libpng->ok(), c.libpngDecodes) << c.name;
  }
}

}  // namespace
