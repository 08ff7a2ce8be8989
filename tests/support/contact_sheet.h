#pragma once
// A contact sheet of screenshots: the shots (each w x h) in rows of `columns`, in order.

#include "engine/io/image_codec.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vellory::test {

// The sheet, or the error of the first shot that does not read.
inline engine::Result<engine::ImageData> contactSheet(const std::vector<std::string>& shots, int columns, int w,
                                                      int h) {
  const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
  engine::ImageData sheet{columns * w, rows * h,
                          std::vector<std::uint8_t>(static_cast<std::size_t>(columns * w * rows * h * 4), 0)};
  for (std::size_t i = 0; i < shots.size(); ++i) {
    auto image = engine::loadImageFile(shots[i]);
    if (!image) return engine::makeError(shots[i] + ": " + image.error());
    if (image->width != w || image->height != h)
      return engine::makeError(shots[i] + ": not " + std::to_string(w) + " x " + std::to_string(h));
    const int x0 = static_cast<int>(i) % columns * w, y0 = static_cast<int>(i) / columns * h;
    for (int y = 0; y < h; ++y)
      std::copy_n(&image->rgba[static_cast<std::size_t>(y * w * 4)], w * 4,
                  &sheet.rgba[static_cast<std::size_t>(((y0 + y) * columns * w + x0) * 4)]);
  }
  return sheet;
}

}  // namespace vellory::test
