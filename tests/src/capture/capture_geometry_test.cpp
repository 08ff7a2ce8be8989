// The capture frame's geometry: a drag gives the same frame whichever way it went, a touch
// without moving a frame of zero size at the point; recorded frames are never taller than
// 600 pixels and keep their proportions; the screen's rectangle is cut out the right way up.

#include "src/capture/cam_video.h"
#include "src/capture/camera_save.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Vec2;

TEST(CaptureGeometry, DragAnchorsDoNotDependOnTheDirection) {
  const Vec2 screen{540, 960};
  struct Case {
    Vec2 start, end, lo, hi;
  };
  const Case cases[] = {
      {{400, 100}, {100, 700}, {100.0f / 540, 100.0f / 960}, {400.0f / 540, 700.0f / 960}},  // lower right to upper left
      {{100, 700}, {400, 100}, {100.0f / 540, 100.0f / 960}, {400.0f / 540, 700.0f / 960}},  // the other way
      {{100, 100}, {400, 700}, {100.0f / 540, 100.0f / 960}, {400.0f / 540, 700.0f / 960}},
      {{270, 480}, {270, 480}, {0.5f, 0.5f}, {0.5f, 0.5f}},  // no movement: a zero frame at the point
  };
  for (const Case& c : cases) {
    const auto [lo, hi] = CameraSave::dragAnchors(c.start, c.end, screen);
    EXPECT_FLOAT_EQ(lo.x, c.lo.x);
    EXPECT_FLOAT_EQ(lo.y, c.lo.y);
    EXPECT_FLOAT_EQ(hi.x, c.hi.x);
    EXPECT_FLOAT_EQ(hi.y, c.hi.y);
  }
}

TEST(CaptureGeometry, FramesAreAtMost600HighAndProportional) {
  const Rect full{0, 0, 1080, 1920};
  const auto tall = CamVideo::geometry({100, 200, 676, 1200}, full);
  EXPECT_EQ(tall.h, 600);
  EXPECT_EQ(tall.w, 338);
  EXPECT_FLOAT_EQ(tall.r.x, 50);
  EXPECT_FLOAT_EQ(tall.r.y, 100);
  EXPECT_FLOAT_EQ(tall.target.x, 540);
  EXPECT_FLOAT_EQ(tall.target.y, 960);
  const auto small = CamVideo::geometry({10, 20, 300, 500}, full);
  EXPECT_EQ(small.w, 300);
  EXPECT_EQ(small.h, 500);
  EXPECT_FLOAT_EQ(small.scale, 1);
}

TEST(CaptureGeometry, CropScreenCutsTheRectangleCountedFromTheBottom) {
  // A 4 x 3 screen (rows from the top) whose pixel value is 10 * row + column.
  engine::ImageData screen{4, 3, std::vector<std::uint8_t>(4 * 3 * 4)};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) screen.rgba[static_cast<std::size_t>((y * 4 + x) * 4)] = static_cast<std::uint8_t>(10 * y + x);
  // The lower-left 2 x 2 square: screen rows 1 and 2, columns 0 and 1.
  const engine::ImageData out = CameraSave::cropScreen(screen, {0, 0, 2, 2});
  ASSERT_EQ(out.width, 2);
  ASSERT_EQ(out.height, 2);
  EXPECT_EQ(out.rgba[0], 10);
  EXPECT_EQ(out.rgba[4], 11);
  EXPECT_EQ(out.rgba[8], 20);
  EXPECT_EQ(out.rgba[3], 255) << "opaque";
  // A rectangle past the screen is cut to it.
  EXPECT_EQ(CameraSave::cropScreen(screen, {3, 2, 5, 5}).width, 1);
}

}  // namespace
