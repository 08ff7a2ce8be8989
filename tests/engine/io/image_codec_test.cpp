/*
 * Checks reading and writing pictures: PNG, JPEG and WebP files decode to 8-bit RGBA with straight
 * alpha, and pictures encode to PNG. Stored sample files are compared with known pixels, while
 * generated noise goes through encodePng and decodeImage and must come back byte for byte. Damaged
 * or oversized input is made by cutting and altering an encoded picture or by building a PNG by
 * hand, and must yield an error that says why. The compression level comes from the call or,
 * without one, from the shared settings.
 */
#include "engine/io/image_codec.h"

#include "engine/io/config.h"
#include "engine/io/paths.h"
#include "tests/engine/io/temp_dir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>

namespace engine {
namespace {

const std::string kData = std::string(VELLORY_TEST_DATA_DIR) + "/io/";

using Pixel = std::array<int, 4>;

// Finds a pixel in the tightly packed rows: in a picture 3 wide, pixel (1, 1) starts at byte (1 *
// 3 + 1) * 4 = 16. The channels become ints so that differences can go below zero. x and y must
// lie inside the picture, as nothing is checked here.
Pixel pixelAt(const ImageData& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(x)) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

std::vector<std::uint8_t> bytesOf(const std::string& path) {
  auto text = readFile(path);
  EXPECT_TRUE(text.ok()) << text.error();
  // An unreadable file fails the test above but still gives an empty vector, so the caller can
  // carry on.
  return text.ok() ? std::vector<std::uint8_t>(text->begin(), text->end()) : std::vector<std::uint8_t>{};
}

// A picture whose every byte differs from its neighbours, so that a wrong row order,
// channel order or alpha handling shows.
ImageData noisePicture(int width, int height, std::uint32_t seed) {
  ImageData image{width, height, {}};
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // The standard fixes this generator's sequence, so one seed gives the same picture on each
  // platform. Alpha is random as well, which leaves colour under transparent pixels for the round
  // trip to preserve.
  std::mt19937 random(seed);
  for (auto& byte : image.rgba) byte = static_cast<std::uint8_t>(random());
  return image;
}

// Runs each sample through the decoder twice, once per row order. The first result is compared
// with the listed pixels, the second with the first.
TEST(ImageCodecTest, DecodesEachFormatToStraightRgbaRowsFromTheTop) {
  struct Case {
    const char* file;
    int width, height;
    std::vector<Pixel> pixels;  // row by row from the top
    int tolerance;              // lossy formats come back close, not equal
  };
  // The third pixel is fully transparent but still blue, and the second is full green at half
  // alpha: a decoder that multiplied colour by alpha would lose both.
  const std::vector<Pixel> rgba3x2 = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                                      {255, 255, 255, 255}, {0, 0, 0, 255}, {10, 20, 30, 40}};
  // The samples cover palette, grey, 16-bit and lossy storage, and the caller sees the same four
  // bytes per pixel for each. Pictures without alpha come back as 255, and a colour marked as
  // transparent comes back with alpha 0.
  const Case cases[] = {
      {"rgba_3x2.png", 3, 2, rgba3x2, 0},
      {"rgba_3x2_lossless.webp", 3, 2, rgba3x2, 0},
      {"palette_trns.png", 2, 2, {{255, 0, 0, 255}, {0, 0, 255, 100}, {0, 255, 0, 0}, {255, 0, 0, 255}}, 0},
      {"gray_alpha.png", 2, 1, {{100, 100, 100, 200}, {50, 50, 50, 0}}, 0},
      {"rgb_2x1.png", 2, 1, {{10, 20, 30, 255}, {200, 100, 0, 255}}, 0},
      {"gray_trns.png", 2, 1, {{7, 7, 7, 0}, {90, 90, 90, 255}}, 0},
      {"rgb16_2x1.png", 2, 1, {{0x12, 0x56, 0x9A, 255}, {0xFF, 0x00, 0x80, 255}}, 0},
      {"orange_16.jpg", 16, 16, std::vector<Pixel>(256, {240, 120, 30, 255}), 6},
      {"orange_16_lossy.webp", 16, 16, std::vector<Pixel>(256, {240, 120, 30, 255}), 6},
      {"orange_half_16_lossy.webp", 16, 16, std::vector<Pixel>(256, {240, 120, 30, 128}), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto image = loadImageFile(kData + c.file);
    ASSERT_TRUE(image.ok()) << image.error();
    ASSERT_EQ(image->width, c.width);
    ASSERT_EQ(image->height, c.height);
    ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const Pixel got = pixelAt(*image, x, y);
        const Pixel& want = c.pixels[static_cast<std::size_t>(y * c.width + x)];
        for (int ch = 0; ch < 4; ++ch) {
          // ASSERT ends the test at the first wrong pixel instead of printing a message for each
          // of the rest.
          ASSERT_NEAR(got[ch], want[ch], c.tolerance) << "pixel " << x << "," << y << " channel " << ch;
        }
      }
    }
    // Bottom row first: the same rows in the opposite order.
    auto upward = loadImageFile(kData + c.file, RowOrder::BottomFirst);
    ASSERT_TRUE(upward.ok()) << upward.error();
    ASSERT_EQ(upward->rgba.size(), image->rgba.size());
    const std::size_t row = static_cast<std::size_t>(c.width) * 4;
    for (int y = 0; y < c.height; ++y) {
      // Row y must equal row height - 1 - y of the other picture; with 2 rows, row 0 matches row
      // 1. The match is exact even for lossy files, since both pictures were decoded from the same
      // data.
      EXPECT_TRUE(std::equal(image->rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
                             image->rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
                             upward->rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(c.height - 1 - y))))
          << "row " << y;
    }
  }
}

TEST(ImageCodecTest, EncodedPngDecodesToTheSamePixels) {
  // A single pixel, odd sides and a tall narrow shape, where mistakes in row length or padding
  // would show.
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1, 1}, {37, 23}, {3, 200}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const ImageData original = noisePicture(width, height, static_cast<std::uint32_t>(width * 1000 + height));
    // No level means the configured one. The level may change only the size of the file, so the
    // same pixels are expected from each.
    for (const std::optional<int> level : {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{12}}) {
      auto png = encodePng(original, level);
      ASSERT_TRUE(png.ok()) << png.error();
      auto decoded = decodeImage(png->data(), png->size());
      ASSERT_TRUE(decoded.ok()) << decoded.error();
      EXPECT_EQ(decoded->width, width);
      EXPECT_EQ(decoded->height, height);
      EXPECT_EQ(decoded->rgba, original.rgba);
    }
  }
}

// Flat artwork: a few large areas of one colour each pack to a small fraction of their
// pixels, and the configured level is the one used.
TEST(ImageCodecTest, FlatPicturesPackSmallAtTheConfiguredLevel) {
  ImageData flat{256, 256, std::vector<std::uint8_t>(256 * 256 * 4)};
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      std::uint8_t* p = &flat.rgba[static_cast<std::size_t>(y * 256 + x) * 4];
      p[0] = x < 128 ? 200 : 30;
      p[1] = y < 100 ? 90 : 160;
      p[2] = 40;
      // Alpha forms an opaque disc of radius 90 around the centre, with everything outside it
      // transparent.
      p[3] = (x - 128) * (x - 128) + (y - 128) * (y - 128) < 90 * 90 ? 255 : 0;
    }
  auto packed = encodePng(flat);
  ASSERT_TRUE(packed.ok()) << packed.error();
  // The raw picture is 256 * 256 * 4 = 262144 bytes, so the file has to stay below 5242.
  EXPECT_LT(packed->size(), flat.rgba.size() / 50);

  Config::clear();
  // Passing no level to encodePng makes it read this setting, so the override alone must change
  // the result.
  ASSERT_TRUE(Config::setOverride("graphics.png_level=0").ok());
  EXPECT_EQ(pngLevelSetting(), 0);
  auto stored = encodePng(flat);
  // Cleared before the check below, which may end the test, so that the override does not reach
  // later tests.
  Config::clear();
  ASSERT_TRUE(stored.ok()) << stored.error();
  // With nothing compressed, the chunk headers and the filter byte of each row come on top of the
  // raw pixels, which makes the file larger than they are.
  EXPECT_GT(stored->size(), flat.rgba.size());  // level 0 stores every byte
  EXPECT_EQ(pngLevelSetting(), kDefaultPngLevel);
}

// The second picture has another size, so leftovers of the first would show.
TEST(ImageCodecTest, WrittenPngFileReadsBackAndReplacesTheOldOne) {
  test::TempDir dir;
  const std::string path = dir.file("out.png");
  ASSERT_TRUE(writePngFile(path, noisePicture(5, 4, 1)).ok());
  const ImageData second = noisePicture(8, 2, 2);
  ASSERT_TRUE(writePngFile(path, second).ok());
  auto back = loadImageFile(path);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->rgba, second.rgba);
  // One entry in the folder means that no temporary file stays behind after the writes.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);

  // A missing folder is reported as an error and not created.
  EXPECT_FALSE(writePngFile(dir.file("absent/out.png"), second).ok());
}

TEST(ImageCodecTest, EncoderRefusesInconsistentPictures) {
  // 4 x 4 pixels need 64 bytes and this picture has 63. The other two cases have a side of zero
  // and a negative one.
  ImageData wrongSize = noisePicture(4, 4, 3);
  wrongSize.rgba.pop_back();
  const ImageData cases[] = {ImageData{0, 4, {}}, ImageData{4, -1, {}}, wrongSize};
  for (const ImageData& image : cases) {
    auto png = encodePng(image);
    ASSERT_FALSE(png.ok());
    EXPECT_NE(png.error().find("cannot encode"), std::string::npos) << png.error();
  }
}

// A PNG signature and header chunk with a valid checksum, then a small valid-looking body.
std::vector<std::uint8_t> pngWithHeader(std::uint32_t width, std::uint32_t height) {
  // Builds the file chunk by chunk, so that a header can claim sides which encodePng would refuse,
  // while its checksums stay correct and cannot be the cause of a refusal.
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto put32 = [&out](std::uint32_t v) {
    // PNG stores its numbers with the highest byte first.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  auto chunk = [&](const char* kind, const std::vector<std::uint8_t>& data) {
    put32(static_cast<std::uint32_t>(data.size()));
    // The checksum covers the chunk's kind and data but not the length before them, so the start
    // is noted after the length is written.
    const std::size_t start = out.size();
    out.insert(out.end(), kind, kind + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
  };
  std::vector<std::uint8_t> ihdr;
  for (const std::uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  // 8 bits per channel, colour type 6 (RGBA), then the standard compression and filter methods and
  // no interlacing.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", ihdr);
  // One filter byte and 16 pixels of 4 bytes, 65 in total: the body fits a picture of 16 x 1,
  // whatever the header claims.
  std::vector<std::uint8_t> row(1 + 4 * 16, 0);
  uLongf packedSize = compressBound(static_cast<uLong>(row.size()));
  std::vector<std::uint8_t> packed(packedSize);
  compress(packed.data(), &packedSize, row.data(), static_cast<uLong>(row.size()));
  // compress() has replaced the upper bound with the real size; without this cut the chunk would
  // carry unused bytes at its end.
  packed.resize(packedSize);
  chunk("IDAT", packed);
  chunk("IEND", {});
  return out;
}

// Each case names a part of the expected message, so input that is refused for the wrong reason
// fails too.
TEST(ImageCodecTest, RefusesDamagedOversizedAndForeignInput) {
  const std::vector<std::uint8_t> valid = *encodePng(noisePicture(64, 64, 4));
  auto cut = [&valid](std::size_t size) { return std::vector<std::uint8_t>(valid.begin(), valid.begin() + static_cast<long>(size)); };
  const std::string text = "<svg xmlns='http://www.w3.org/2000/svg'/>";
  // One byte of the compressed pixels changed: the chunk's CRC no longer matches.
  std::vector<std::uint8_t> flipped = valid;
  flipped[valid.size() / 2] ^= 0x10;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* expected;  // part of the error message
  };
  // The cuts follow the file's layout. The signature is 8 bytes long, so 5 end inside it and 20
  // end inside the header chunk. The last 12 bytes are the empty end chunk: length, kind and
  // checksum of 4 bytes each.
  const Case cases[] = {
      {"cut inside the signature", cut(5), "not a PNG, JPEG or WebP picture"},
      {"cut inside the header", cut(20), "cut short"},
      {"cut inside the pixel data", cut(valid.size() / 2), "cut short before its end"},
      {"cut before the end chunk", cut(valid.size() - 12), "cut short before its end"},
      {"a changed byte in the pixel data", flipped, "CRC"},
      {"huge sides in the header", pngWithHeader(100000, 100000), "claims 100000 x 100000 pixels"},
      {"one side too long", pngWithHeader(kMaxImageSide + 1, 1), "sides must be from 1 to 8192"},
      {"zero width", pngWithHeader(0, 16), "claims 0 x 16 pixels"},
      {"text", std::vector<std::uint8_t>(text.begin(), text.end()), "not a PNG, JPEG or WebP picture"},
      {"JPEG without a frame", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02}, "no frame header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = decodeImage(c.bytes.data(), c.bytes.size());
    ASSERT_FALSE(image.ok());
    EXPECT_NE(image.error().find(c.expected), std::string::npos) << image.error();
  }
  // A PNG cut at any byte is refused (SDL_image alone loops forever on some of these).
  const std::vector<std::uint8_t> small = *encodePng(noisePicture(16, 16, 5));
  // Starts with no bytes at all and stops one short of the full file, which would decode.
  for (std::size_t size = 0; size < small.size(); ++size) {
    ASSERT_FALSE(decodeImage(small.data(), size).ok()) << "cut to " << size << " bytes";
  }

  // The crafted header is otherwise a real PNG: with sane sides it decodes.
  const auto sane = pngWithHeader(16, 1);
  EXPECT_TRUE(decodeImage(sane.data(), sane.size()).ok());

  EXPECT_FALSE(decodeImage(nullptr, 0).ok());
}

TEST(ImageCodecTest, RefusesFilesLargerThan64MiB) {
  test::TempDir dir;
  const std::string path = dir.file("big.png");
  // A sparse file: the size is what counts, not the content.
  std::filesystem::copy_file(kData + "rgba_3x2.png", path);
  // One byte past 64 * 1024 * 1024. The file still begins with a real PNG, so its content gives no
  // earlier reason to refuse it.
  std::filesystem::resize_file(path, (64u << 20) + 1);
  auto image = loadImageFile(path);
  ASSERT_FALSE(image.ok());
  EXPECT_NE(image.error().find("larger than the limit"), std::string::npos) << image.error();

  std::vector<std::uint8_t> bytes = bytesOf(kData + "rgba_3x2.png");
  // The same limit holds for bytes already in memory. That check has its own wording, which shows
  // that decodeImage tests the size itself and does not rely on loadImageFile.
  bytes.resize((64u << 20) + 1);
  auto decoded = decodeImage(bytes.data(), bytes.size());
  ASSERT_FALSE(decoded.ok());
  EXPECT_NE(decoded.error().find("more than the limit"), std::string::npos) << decoded.error();
}

}  // namespace
}  // namespace engine
