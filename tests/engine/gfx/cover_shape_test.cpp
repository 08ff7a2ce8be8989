// The rectangles a picture is drawn with: every visible pixel and its neighbours inside,
// none drawn twice, and the empty parts left out.
#include "engine/gfx/cover_shape.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A w x h picture (rows from the top) with the given pixels (x, y from the bottom) visible.
ImageData picture(int w, int h, const std::vector<std::pair<int, int>>& visible) {
  ImageData image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 0)};
  for (const auto& [x, y] : visible) image.rgba[static_cast<std::size_t>(((h - 1 - y) * w + x) * 4 + 3)] = 1;
  return image;
}

int timesCovered(const std::vector<Rect>& rects, int x, int y) {
  int n = 0;
  for (const Rect& r : rects)
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) ++n;
  return n;
}

TEST(CoverShape, HoldsEveryVisiblePixelAndItsNeighboursOnce) {
  struct Case {
    const char* name;
    int w, h;
    std::vector<std::pair<int, int>> visible;
    float maxShare;  // of the picture's area the rectangles may cover
  };
  const Case cases[] = {
      {"one pixel in the middle", 100, 100, {{50, 50}}, 0.001f},
      {"a pixel in a corner", 64, 64, {{0, 63}}, 0.001f},
      {"two far apart in one band", 200, 40, {{5, 10}, {190, 12}}, 0.01f},
      {"a column across bands", 50, 100, {{20, 15}, {20, 16}, {20, 31}, {20, 32}, {20, 33}, {21, 80}}, 0.1f},
      {"on band edges", 40, 64, {{10, 15}, {30, 16}, {10, 47}, {30, 48}}, 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (RowOrder order : {RowOrder::TopFirst, RowOrder::BottomFirst}) {
      ImageData image = picture(c.w, c.h, c.visible);
      if (order == RowOrder::BottomFirst) {
        ImageData flipped = image;
        for (int y = 0; y < c.h; ++y)
          std::copy_n(&image.rgba[static_cast<std::size_t>(y * c.w * 4)], c.w * 4,
                      &flipped.rgba[static_cast<std::size_t>((c.h - 1 - y) * c.w * 4)]);
        image = flipped;
      }
      const std::vector<Rect> rects = coverRects(image, order);
      for (const auto& [x, y] : c.visible)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= c.w || ny >= c.h) continue;
            EXPECT_EQ(timesCovered(rects, nx, ny), 1) << nx << ", " << ny;
          }
      float area = 0;
      for (const Rect& r : rects) area += r.width * r.height;
      EXPECT_LE(area, c.maxShare * static_cast<float>(c.w * c.h) + 100.0f);
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) ASSERT_LE(timesCovered(rects, x, y), 1) << x << ", " << y;
    }
  }
}

TEST(CoverShape, TransparentOrMalformedPicturesGiveNothing) {
  EXPECT_TRUE(coverRects(picture(30, 30, {}), RowOrder::TopFirst).empty());
  EXPECT_TRUE(coverRects(ImageData{4, 4, {}}, RowOrder::TopFirst).empty());
  EXPECT_TRUE(coverRects(ImageData{}, RowOrder::TopFirst).empty());
}

// Solid rectangles: every pixel in them and its neighbours opaque, much of a large opaque
// block inside, nothing of a picture that is only partly transparent.
TEST(CoverShape, SolidRectanglesHoldOnlyPixelsWithOpaqueNeighbours) {
  const int w = 120, h = 90;
  ImageData image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 0)};
  const auto alphaAt = [&](int x, int y) -> std::uint8_t& { return image.rgba[static_cast<std::size_t>(((h - 1 - y) * w + x) * 4 + 3)]; };
  for (int y = 10; y < 80; ++y)
    for (int x = 20; x < 100; ++x) alphaAt(x, y) = 255;
  alphaAt(60, 45) = 254;  // one pixel not quite opaque in the middle
  for (RowOrder order : {RowOrder::TopFirst, RowOrder::BottomFirst}) {
    ImageData ordered = image;
    if (order == RowOrder::BottomFirst)
      for (int y = 0; y < h; ++y)
        std::copy_n(&image.rgba[static_cast<std::size_t>(y * w * 4)], w * 4, &ordered.rgba[static_cast<std::size_t>((h - 1 - y) * w * 4)]);
    const std::vector<Rect> rects = solidRects(ordered, order);
    float area = 0;
    for (const Rect& r : rects) {
      area += r.width * r.height;
      for (int y = static_cast<int>(r.y) - 1; y <= static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x) - 1; x <= static_cast<int>(r.x + r.width); ++x)
          ASSERT_EQ(alphaAt(x, y), 255) << x << ", " << y;
    }
    EXPECT_GT(area, 0.6f * 78 * 68);  // bands at the top and bottom edge reach past it
  }
  for (std::uint8_t& a : image.rgba) a = 200;
  EXPECT_TRUE(solidRects(image, RowOrder::TopFirst).empty());
}

}  // namespace
}  // namespace engine
