#pragma once
// OffscreenShot: the screen drawn again into an offscreen picture, at a whole multiple of the
// window's size, so a photo does not depend on the window. With a clear background the
// stage's background picture and the camera colour are left out; the picture keeps its
// alpha, and since drawing over a clear target leaves colours multiplied by their coverage,
// the colours are divided by alpha again so the edges are neither dark nor haloed.

#include "engine/base/result.h"
#include "engine/gfx/texture.h"

class OffscreenShot {
 public:
  static constexpr int kMaxScale = 4;

  // RGBA rows from the top, Screen::width() * scale by Screen::height() * scale.
  static engine::Result<engine::ImageData> take(int scale, bool clearBackground);
  // Straight alpha from colours multiplied by their alpha, in place.
  static void unpremultiply(engine::ImageData& image);
};
