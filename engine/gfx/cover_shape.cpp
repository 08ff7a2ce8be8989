#include "engine/gfx/cover_shape.h"

#include <algorithm>

namespace engine {
namespace {

constexpr int kBandRows = 16;     // rows of a band
constexpr int kMergeGap = 12;     // columns: runs closer than this are drawn as one
constexpr int kMaxRunsPerBand = 6;
constexpr int kMinSolidRun = 24;  // columns: narrower opaque runs hide too little
constexpr int kMaxSolidRunsPerBand = 3;

struct Run {
  int from, to;  // columns, to exclusive
};

}  // namespace

std::vector<Rect> coverRects(const ImageData& image, RowOrder order) {
  std::vector<Rect> rects;
  const int w = image.width, h = image.height;
  if (w <= 0 || h <= 0 || image.rgba.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
    return rects;
  }
  // A pixel is worth drawing when it or one of its eight neighbours is visible: bilinear
  // sampling reads no further. Bands partition the rows, runs the columns, so no pixel is
  // drawn twice.
  // visible[x]: column x has a visible pixel in some row of the band or next to it; used[x]:
  // it or a neighbouring column has (one pass over the pixels, one over the columns).
  std::vector<std::uint8_t> visible(static_cast<std::size_t>(w)), used(static_cast<std::size_t>(w));
  for (int band = 0; band < h; band += kBandRows) {
    const int bandEnd = std::min(h, band + kBandRows);
    std::fill(visible.begin(), visible.end(), 0);
    int first = h, last = -1;  // visible rows (from the bottom) from one below to one above the band
    for (int y = std::max(0, band - 1); y < std::min(h, bandEnd + 1); ++y) {
      const int row = order == RowOrder::BottomFirst ? y : h - 1 - y;
      const std::uint8_t* alpha = image.rgba.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 4 + 3;
      std::uint8_t any = 0;
      for (int x = 0; x < w; ++x) {
        const std::uint8_t seen = alpha[static_cast<std::size_t>(x) * 4] != 0;
        visible[static_cast<std::size_t>(x)] |= seen;
        any |= seen;
      }
      if (any) {
        first = std::min(first, y);
        last = y;
      }
    }
    if (last < 0) continue;
    for (int x = 0; x < w; ++x) {
      const auto at = static_cast<std::size_t>(x);
      used[at] = visible[at] | (x > 0 ? visible[at - 1] : 0) | (x + 1 < w ? visible[at + 1] : 0);
    }
    const int low = std::max(band, first - 1);
    const int high = std::min(bandEnd - 1, last + 1);
    if (low > high) continue;

    std::vector<Run> runs;
    for (int x = 0; x < w;) {
      if (!used[static_cast<std::size_t>(x)]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < w && used[static_cast<std::size_t>(end)]) ++end;
      if (!runs.empty() && x - runs.back().to < kMergeGap) runs.back().to = end;
      else runs.push_back({x, end});
      x = end;
    }
    if (static_cast<int>(runs.size()) > kMaxRunsPerBand) runs = {{runs.front().from, runs.back().to}};
    for (const Run& run : runs) {
      rects.push_back({static_cast<float>(run.from), static_cast<float>(low), static_cast<float>(run.to - run.from),
                       static_cast<float>(high + 1 - low)});
    }
  }
  return rects;
}

std::vector<Rect> solidRects(const ImageData& image, RowOrder order) {
  std::vector<Rect> rects;
  const int w = image.width, h = image.height;
  if (w <= 0 || h <= 0 || image.rgba.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
    return rects;
  }
  // solid[x]: column x is opaque in every row from one below to one above the band.
  std::vector<std::uint8_t> solid(static_cast<std::size_t>(w));
  for (int band = 1; band + 1 < h; band += kBandRows) {
    const int bandEnd = std::min(h - 1, band + kBandRows);
    std::fill(solid.begin(), solid.end(), 1);
    for (int y = band - 1; y < bandEnd + 1; ++y) {
      const int row = order == RowOrder::BottomFirst ? y : h - 1 - y;
      const std::uint8_t* alpha = image.rgba.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 4 + 3;
      for (int x = 0; x < w; ++x)
        if (alpha[static_cast<std::size_t>(x) * 4] != 255) solid[static_cast<std::size_t>(x)] = 0;
    }
    std::vector<Run> runs;
    for (int x = 1; x + 1 < w;) {
      // A column counts when it and both neighbours are opaque.
      const auto inside = [&](int c) { return solid[static_cast<std::size_t>(c - 1)] && solid[static_cast<std::size_t>(c)] && solid[static_cast<std::size_t>(c + 1)]; };
      if (!inside(x)) {
        ++x;
        continue;
      }
      int end = x;
      while (end + 1 < w && inside(end)) ++end;
      if (end - x >= kMinSolidRun) runs.push_back({x, end});
      x = end;
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.to - a.from > b.to - b.from; });
    if (static_cast<int>(runs.size()) > kMaxSolidRunsPerBand) runs.resize(kMaxSolidRunsPerBand);
    for (const Run& run : runs) {
      rects.push_back({static_cast<float>(run.from), static_cast<float>(band), static_cast<float>(run.to - run.from),
                       static_cast<float>(bandEnd - band)});
    }
  }
  return rects;
}

}  // namespace engine
