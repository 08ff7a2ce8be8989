/*
 * Checks how VLRUtils::getTextureFromPath turns a path into a texture, against small files in the
 * test data folder. Failure is reported by returning the white texture, so the tests compare
 * handles with engine::Texture::white() and do not look for null. Encoded pictures are decoded
 * into a new texture, while a raw file needs a texture passed in and overwrites its pixels. The
 * raw tests also watch that texture's version, which must rise on success and stay put on failure.
 */
#include "src/core/vlr_utils.h"

#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string fixture(const std::string& name) {
  return std::string(VELLORY_TEST_DATA_DIR) + "/core/" + name;
}

class GetTextureFromPath : public ::testing::Test {
 protected:
  // Several tests load broken or missing files on purpose, so the log is kept quiet while they run
  // and switched back on for tests that follow.
  void SetUp() override { engine::log::setQuiet(true); }
  void TearDown() override { engine::log::setQuiet(false); }
};

// The pixels of rgba_3x2.png / rgba_3x2.raw, rows from the top.
const std::vector<std::uint8_t> kRgba3x2 = {
    255, 0, 0, 255,    0, 255, 0, 128,  0, 0, 255, 0,
    255, 255, 255, 255, 0, 0, 0, 255,   10, 20, 30, 40,
};

TEST_F(GetTextureFromPath, MissingFileGivesTheWhiteTexture) {
  for (const std::string& path :
       {fixture("no_such_file.png"), std::string(), std::string("/nonexistent/dir/a.jpg")})
    EXPECT_EQ(VLRUtils::getTextureFromPath(path), engine::Texture::white()) << path;
}

TEST_F(GetTextureFromPath, DecodesPngWithExactPixels) {
  const auto tex = VLRUtils::getTextureFromPath(fixture("rgba_3x2.png"));
  ASSERT_TRUE(tex);
  // The white texture is not null, so the check above would pass on a failed load; this one
  // catches it.
  ASSERT_NE(tex, engine::Texture::white());
  EXPECT_EQ(tex->width(), 3);
  EXPECT_EQ(tex->height(), 2);
  // The exact match covers pixels with alpha 128 and 0, so multiplying colour by alpha or flipping
  // the rows would show up here.
  EXPECT_EQ(tex->image().rgba, kRgba3x2);
}

TEST_F(GetTextureFromPath, DecodesJpegAtItsOwnSize) {
  const auto tex = VLRUtils::getTextureFromPath(fixture("orange_16x8.jpg"));
  ASSERT_NE(tex, engine::Texture::white());
  EXPECT_EQ(tex->width(), 16);
  EXPECT_EQ(tex->height(), 8);
  const auto& px = tex->image().rgba;
  // 16 x 8 pixels of 4 bytes make 512; stopping on any other size keeps the loop from indexing
  // past the end.
  ASSERT_EQ(px.size(), 16u * 8u * 4u);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    // JPEG is lossy, so colour may be off by 4. It stores no alpha, so that byte must be exactly
    // 255.
    EXPECT_NEAR(px[i], 255, 4);
    EXPECT_NEAR(px[i + 1], 128, 4);
    EXPECT_NEAR(px[i + 2], 0, 4);
    EXPECT_EQ(px[i + 3], 255);
  }
}

TEST_F(GetTextureFromPath, UnreadableOrCorruptFilesGiveTheWhiteTexture) {
  for (const char* name : {"corrupt_pixels.png", "truncated.jpg", "not_a_picture.png"})
    EXPECT_EQ(VLRUtils::getTextureFromPath(fixture(name)), engine::Texture::white()) << name;
  // A folder exists but is no picture file.
  EXPECT_EQ(VLRUtils::getTextureFromPath(std::string(VELLORY_TEST_DATA_DIR) + "/core"),
            engine::Texture::white());
}

TEST_F(GetTextureFromPath, RawFileReplacesThePixelsOfTheGivenTexture) {
  // 3 x 2 x 4 = 24 bytes, all 7, a value absent from the expected pixels, so an untouched texture
  // cannot pass.
  auto tex = engine::Texture::create({3, 2, std::vector<std::uint8_t>(24, 7)}, "cached");
  const auto versionBefore = tex->version();
  const auto got = VLRUtils::getTextureFromPath(fixture("rgba_3x2.raw"), tex);
  EXPECT_EQ(got, tex);
  EXPECT_EQ(tex->image().rgba, kRgba3x2);
  EXPECT_GT(tex->version(), versionBefore);  // the renderer uploads it again
}

TEST_F(GetTextureFromPath, RawFileOfTheWrongSizeLeavesTheTextureAlone) {
  struct Case {
    const char* file;
    int width, height;
  };
  // The whole raw file holds 24 bytes, while 2 x 2 needs 16 and 4 x 2 needs 32, so both sizes must
  // be refused.
  const Case cases[] = {
      {"rgba_3x2_short.raw", 3, 2},  // cut short
      {"rgba_3x2.raw", 2, 2},        // larger than the texture
      {"rgba_3x2.raw", 4, 2},        // smaller than the texture
      {"rgba_3x2.png", 3, 2},        // an encoded picture is not raw data
  };
  for (const Case& c : cases) {
    const std::size_t bytes = static_cast<std::size_t>(c.width * c.height * 4);
    auto tex = engine::Texture::create({c.width, c.height, std::vector<std::uint8_t>(bytes, 7)});
    const auto version = tex->version();
    EXPECT_EQ(VLRUtils::getTextureFromPath(fixture(c.file), tex), engine::Texture::white())
        << c.file;
    // Version and pixels are both checked, so a partial write before the size is found wrong would
    // fail the test.
    EXPECT_EQ(tex->version(), version) << c.file;
    EXPECT_EQ(tex->image().rgba, std::vector<std::uint8_t>(bytes, 7)) << c.file;
  }
}

TEST_F(GetTextureFromPath, MissingRawFileGivesWhiteAndKeepsTheTexture) {
  auto tex = engine::Texture::create({1, 1, {1, 2, 3, 4}});
  EXPECT_EQ(VLRUtils::getTextureFromPath(fixture("gone.raw"), tex), engine::Texture::white());
  EXPECT_EQ(tex->image().rgba, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

}  // namespace
