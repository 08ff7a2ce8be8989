// Small copies of pictures: averaged down with alpha taken into account, made once per
// texture, and made without keeping the full picture's pixels.
#include "engine/gfx/thumbnail.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

ImageData filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  ImageData image{w, h, {}};
  for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, a});
  return image;
}

TEST(Thumbnail, AveragesColoursByTheirAlpha) {
  // Left half opaque red, right half transparent black: the average is red at half alpha,
  // not a darkened red.
  ImageData image = filled(4, 2, 0, 0, 0, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * 4 + x) * 4)];
      p[0] = 255;
      p[3] = 255;
    }
  const ImageData small = downscaled(image, 1, 1);
  ASSERT_EQ(small.rgba.size(), 4u);
  EXPECT_EQ(small.rgba[0], 255);
  EXPECT_EQ(small.rgba[1], 0);
  EXPECT_NEAR(small.rgba[3], 128, 1);
  // Row order is kept: top rows stay on top.
  ImageData rows = filled(2, 4, 0, 0, 0, 255);
  for (std::size_t i = 0; i < 8; ++i) rows.rgba[i * 4 + 1] = i < 4 ? 255 : 0;  // top half green
  const ImageData halved = downscaled(rows, 1, 2);
  EXPECT_EQ(halved.rgba[1], 255);
  EXPECT_EQ(halved.rgba[5], 0);
}

TEST(Thumbnail, IsMadeOnceFromTheSourceWithoutKeepingTheFullPicture) {
  int decodes = 0;
  auto full = Texture::createDeferred(400, 200, [&decodes](RowOrder) -> Result<ImageData> {
    ++decodes;
    return filled(400, 200, 255, 255, 255, 255);
  }, "big");
  auto sprite = Sprite::fromTexture(full, "big");
  const SpritePtr a = thumbnailOf(sprite, 100);
  const SpritePtr b = thumbnailOf(sprite, 100);
  ASSERT_NE(a, sprite);
  EXPECT_EQ(a->texture, b->texture);
  EXPECT_EQ(a->texture->width(), 100);
  EXPECT_EQ(a->texture->height(), 50);
  EXPECT_FLOAT_EQ(a->rect.width, 100);
  EXPECT_EQ(a->texture->image().rgba.size(), 100u * 50 * 4);
  EXPECT_EQ(decodes, 1);
  EXPECT_TRUE(full->isDeferred());  // the full picture's pixels were not kept
  // Small enough already, or nothing to shrink: the sprite itself.
  auto small = Sprite::fromTexture(Texture::create(filled(64, 32, 1, 2, 3, 255)), "small");
  EXPECT_EQ(thumbnailOf(small, 100), small);
  EXPECT_EQ(thumbnailOf(nullptr, 100), nullptr);
}

TEST(Thumbnail, OfAPictureMadeFromPixelsFollowsItsPixels) {
  auto full = Texture::create(filled(300, 300, 10, 20, 30, 255), "pixels");
  const SpritePtr small = thumbnailOf(Sprite::fromTexture(full, "pixels"), 30);
  const ImageData& pixels = small->texture->image();
  ASSERT_EQ(pixels.width, 30);
  EXPECT_EQ(pixels.rgba[0], 10);
  EXPECT_EQ(pixels.rgba[2], 30);
}

}  // namespace
}  // namespace engine
