// Colours drawn over a clear target come out multiplied by their coverage; the photo with a
// clear background divides them again, so half-covered edge pixels keep their colour.

#include "src/capture/offscreen_shot.h"

#include <gtest/gtest.h>

namespace {

TEST(OffscreenShot, UnpremultiplyGivesStraightColours) {
  struct Case {
    std::uint8_t in[4], out[4];
  };
  const Case cases[] = {
      {{128, 64, 0, 128}, {255, 128, 0, 128}},  // half-covered: full red, half green
      {{10, 20, 30, 255}, {10, 20, 30, 255}},   // opaque: unchanged
      {{7, 7, 7, 0}, {0, 0, 0, 0}},             // clear: black, so nothing bleeds when scaled
      {{200, 0, 0, 100}, {255, 0, 0, 100}},     // rounding past full is held at 255
  };
  for (const Case& c : cases) {
    engine::ImageData image{1, 1, std::vector<std::uint8_t>(c.in, c.in + 4)};
    OffscreenShot::unpremultiply(image);
    EXPECT_EQ(image.rgba, std::vector<std::uint8_t>(c.out, c.out + 4));
  }
}

}  // namespace
