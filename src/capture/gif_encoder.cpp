#include "src/capture/gif_encoder.h"

#include "src/capture/gif_libraries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <unistd.h>

namespace {

constexpr int kTransparent = 255;

// Only reached once encode() has loaded the libraries.
const GifLibraries& libs() { return *gifLibraries(); }

struct LiqAttr {
  liq_attr* p = libs().liqAttrCreate();
  ~LiqAttr() { libs().liqAttrDestroy(p); }
};
struct LiqHistogram {
  liq_histogram* p;
  ~LiqHistogram() { libs().liqHistogramDestroy(p); }
};
struct LiqImage {
  liq_image* p = nullptr;
  ~LiqImage() {
    if (p) libs().liqImageDestroy(p);
  }
};
struct LiqResult {
  liq_result* p = nullptr;
  ~LiqResult() {
    if (p) libs().liqResultDestroy(p);
  }
};

// The frame's pixels as RGBA bytes with rows from the top.
std::vector<unsigned char> topFirst(const Frame& f) {
  const std::size_t w = static_cast<std::size_t>(f.Width), h = static_cast<std::size_t>(f.Height);
  std::vector<unsigned char> out(w * h * 4);
  for (std::size_t y = 0; y < h; ++y) {
    const Rgba32* src = &f.Data[(h - 1 - y) * w];
    unsigned char* dst = &out[y * w * 4];
    for (std::size_t x = 0; x < w; ++x) {
      dst[x * 4 + 0] = src[x].r;
      dst[x * 4 + 1] = src[x].g;
      dst[x * 4 + 2] = src[x].b;
      dst[x * 4 + 3] = 255;
    }
  }
  return out;
}

// The nearest palette entry of a colour, remembered per colour (a table of 2^24 bytes whose
// pages are only touched where colours occur), so a frame costs one table read per pixel
// once its colours are known.
class Nearest {
 public:
  explicit Nearest(const liq_palette& palette) : palette_(palette), cache_(1u << 24, kTransparent) {}
  unsigned char operator()(int r, int g, int b) {
    const unsigned key = (static_cast<unsigned>(r) << 16) | (static_cast<unsigned>(g) << 8) | static_cast<unsigned>(b);
    unsigned char& hit = cache_[key];
    if (hit == kTransparent) hit = search(r, g, b);
    return hit;
  }
  const liq_color& color(unsigned char index) const { return palette_.entries[index]; }
  int distance(const unsigned char* rgb, unsigned char index) const {
    const liq_color& c = palette_.entries[index];
    return weighted(rgb[0] - c.r, rgb[1] - c.g, rgb[2] - c.b);
  }
  static int weighted(int dr, int dg, int db) {
    const int dy = (77 * dr + 150 * dg + 29 * db) / 256;
    return 4 * dy * dy + dr * dr + dg * dg + db * db;
  }

 private:
  unsigned char search(int r, int g, int b) const {
    int best = 0, bestDistance = 1 << 30;
    for (unsigned i = 0; i < palette_.count; ++i) {
      const liq_color& c = palette_.entries[i];
      const int d = weighted(r - c.r, g - c.g, b - c.b);
      if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
    }
    return static_cast<unsigned char>(best);
  }
  const liq_palette& palette_;
  std::vector<unsigned char> cache_;  // kTransparent: not looked up yet (never a palette entry)
};

std::string gifError(const char* what, int code) {
  const char* text = libs().gifErrorString(code);
  return std::string(what) + ": " + (text ? text : "unknown GIF error");
}

class GifFile {
 public:
  explicit GifFile(const std::string& path) {
    int err = 0;
    gif_ = libs().gifOpenFileName(path.c_str(), false, &err);
    error_ = err;
  }
  ~GifFile() { close(); }
  GifFileType* get() const { return gif_; }
  int openError() const { return error_; }
  // Writes the trailer; false when it fails.
  bool close() {
    if (!gif_) return true;
    int err = 0;
    const bool ok = libs().gifCloseFile(gif_, &err) == GIF_OK;
    gif_ = nullptr;
    error_ = err;
    return ok;
  }
  int error() const { return gif_ ? gif_->Error : error_; }

 private:
  GifFileType* gif_ = nullptr;
  int error_ = 0;
};

}  // namespace

engine::Status GifEncoder::encode(const std::vector<Frame>& frames, const std::string& path, const Progress& progress,
                                  const std::atomic<bool>* cancel) const {
  if (frames.empty()) return engine::makeError("no frames to encode");
  const int w = frames[0].Width, h = frames[0].Height;
  if (w <= 0 || h <= 0 || w > 65535 || h > 65535) return engine::makeError("frames of an impossible size");
  for (const Frame& f : frames)
    if (f.Width != w || f.Height != h || f.Data.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
      return engine::makeError("frames differ in size");
  if (const engine::Result<GifLibraries>& libraries = gifLibraries(); !libraries)
    return engine::makeError("GIFs cannot be made: " + libraries.error());
  auto cancelled = [cancel] { return cancel && cancel->load(); };
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);

  // The quantiser's parallel parts run on as many threads as asked (it uses OpenMP; the
  // setting holds for this thread's parallel regions only).
  libs().ompSetNumThreads(std::max(1, options_.threads));

  // One palette over the recording, from what a viewer sees: every colour weighted by how
  // many pixels show it over all frames, so the still picture that is on show throughout
  // counts as much as it is seen and the motion as long as it lasts.
  LiqAttr attr;
  libs().liqSetSpeed(attr.p, std::clamp(options_.quality, 1, 10));
  libs().liqSetMaxColors(attr.p, 255);  // index 255 is the transparent colour
  LiqHistogram hist{libs().liqHistogramCreate(attr.p)};
  std::vector<std::vector<unsigned char>> rgba;
  rgba.reserve(frames.size());
  std::unordered_map<std::uint32_t, std::int64_t> seen;
  auto key = [](const unsigned char* c) {
    return (static_cast<std::uint32_t>(c[0]) << 16) | (static_cast<std::uint32_t>(c[1]) << 8) | c[2];
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (cancelled()) return engine::makeError("cancelled");
    rgba.push_back(topFirst(frames[i]));
    const std::vector<unsigned char>& cur = rgba.back();
    // A colour that appears at frame i stays on show for the remaining frames.
    const auto remaining = static_cast<std::int64_t>(frames.size() - i);
    for (std::size_t p = 0; p < n; ++p) {
      const unsigned char* c = &cur[p * 4];
      if (i == 0) {
        seen[key(c)] += remaining;
        continue;
      }
      const unsigned char* before = &rgba[i - 1][p * 4];
      if (c[0] == before[0] && c[1] == before[1] && c[2] == before[2]) continue;
      seen[key(c)] += remaining;
      seen[key(before)] -= remaining;
    }
  }
  std::vector<liq_histogram_entry> entries;
  entries.reserve(seen.size());
  for (const auto& [colour, count] : seen)
    if (count > 0)
      entries.push_back({{static_cast<unsigned char>(colour >> 16), static_cast<unsigned char>(colour >> 8),
                          static_cast<unsigned char>(colour), 255},
                         static_cast<unsigned>(std::min<std::int64_t>(count, 0x7fffffff))});
  if (libs().liqHistogramAddColors(hist.p, attr.p, entries.data(), static_cast<int>(entries.size()), 0.45455) != LIQ_OK)
    return engine::makeError("the palette could not take the frames' colours");
  LiqResult result;
  if (libs().liqHistogramQuantize(hist.p, attr.p, &result.p) != LIQ_OK) return engine::makeError("no palette could be made");
  const liq_palette* pal = libs().liqGetPalette(result.p);

  ColorMapObject* map = libs().gifMakeMapObject(256, nullptr);
  if (!map) return engine::makeError("out of memory");
  for (unsigned i = 0; i < 256; ++i) map->Colors[i] = {0, 0, 0};
  for (unsigned i = 0; i < pal->count; ++i) map->Colors[i] = {pal->entries[i].r, pal->entries[i].g, pal->entries[i].b};

  // Named as the data folder's start-up sweep expects, so a crash mid-write leaves nothing.
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  engine::Status status;
  {
    GifFile file(temp);
    GifFileType* gif = file.get();
    auto fail = [&](const char* what) { return engine::makeError(gifError(what, file.error())); };
    if (!gif) {
      libs().gifFreeMapObject(map);
      return engine::makeError(gifError(("cannot create " + temp).c_str(), file.openError()));
    }
    libs().gifSetGifVersion(gif, true);
    const int screenOk = libs().gifPutScreenDesc(gif, w, h, 8, 0, map);
    libs().gifFreeMapObject(map);
    if (screenOk != GIF_OK) status = fail("cannot write the screen");
    if (status) {
      const unsigned char loop[3] = {1, static_cast<unsigned char>(options_.repeat & 0xff),
                                     static_cast<unsigned char>((options_.repeat >> 8) & 0xff)};
      if (libs().gifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
          libs().gifPutExtensionBlock(gif, 11, "NETSCAPE2.0") != GIF_OK || libs().gifPutExtensionBlock(gif, 3, loop) != GIF_OK ||
          libs().gifPutExtensionTrailer(gif) != GIF_OK)
        status = fail("cannot write the loop");
    }

    // What the viewer shows, as palette indices, and the source colour each index stands for.
    // A pixel is still while its source keeps that colour, or while the colour shown is at
    // most holdSlack worse than the best palette entry for its new source: it is written
    // transparent, takes no part in the dithering and so never crawls. Changing pixels are
    // dithered (Floyd-Steinberg, serpentine) among themselves only.
    Nearest nearest(*pal);
    std::vector<unsigned char> shown(n, 0), reference(n * 4, 0), mapped(n);
    std::vector<unsigned char> moving(n);
    const int strength = static_cast<int>(std::clamp(options_.dithering, 0.0f, 1.0f) * 256.0f);
    std::vector<int> errors(static_cast<std::size_t>(w + 2) * 3 * 2);
    for (std::size_t i = 0; status && i < frames.size(); ++i) {
      if (cancelled()) {
        status = engine::makeError("cancelled");
        break;
      }
      const std::vector<unsigned char>& cur = rgba[i];
      for (std::size_t p = 0; p < n; ++p) {
        const unsigned char* c = &cur[p * 4];
        if (i == 0) {
          moving[p] = 1;
        } else if (c[0] == reference[p * 4] && c[1] == reference[p * 4 + 1] && c[2] == reference[p * 4 + 2]) {
          moving[p] = 0;
        } else {
          const int held = nearest.distance(c, shown[p]), best = nearest.distance(c, nearest(c[0], c[1], c[2]));
          moving[p] = held > best + options_.holdSlack;
        }
      }
      std::fill(errors.begin(), errors.end(), 0);
      int x0 = w, y0 = h, x1 = 0, y1 = 0;
      for (int y = 0; y < h; ++y) {
        // errors: two rows of (w + 2) x 3, the current and the next, offset by one pixel.
        int* here = &errors[static_cast<std::size_t>(y % 2) * static_cast<std::size_t>(w + 2) * 3];
        int* below = &errors[static_cast<std::size_t>((y + 1) % 2) * static_cast<std::size_t>(w + 2) * 3];
        std::fill(below, below + (w + 2) * 3, 0);
        const bool rightward = y % 2 == 0;
        const int dir = rightward ? 1 : -1;
        for (int k = 0; k < w; ++k) {
          const int x = rightward ? k : w - 1 - k;
          const std::size_t p = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
          if (!moving[p]) {
            mapped[p] = kTransparent;
            continue;
          }
          const unsigned char* src = &cur[p * 4];
          int want[3];
          for (int c = 0; c < 3; ++c)
            want[c] = std::clamp(src[c] + here[(x + 1) * 3 + c] / 16, 0, 255);
          const unsigned char index = nearest(want[0], want[1], want[2]);
          const liq_color& got = nearest.color(index);
          const int err[3] = {(want[0] - got.r) * strength / 256, (want[1] - got.g) * strength / 256,
                              (want[2] - got.b) * strength / 256};
          // 7/16 ahead, 3/16 below behind, 5/16 below, 1/16 below ahead; still pixels take none.
          auto spread = [&](int* row, int ty, int tx, int weight) {
            if (tx < 0 || tx >= w || ty >= h) return;
            if (!moving[static_cast<std::size_t>(ty) * static_cast<std::size_t>(w) + static_cast<std::size_t>(tx)]) return;
            for (int c = 0; c < 3; ++c) row[(tx + 1) * 3 + c] += err[c] * weight;
          };
          spread(here, y, x + dir, 7);
          spread(below, y + 1, x - dir, 3);
          spread(below, y + 1, x, 5);
          spread(below, y + 1, x + dir, 1);
          std::copy_n(src, 4, &reference[p * 4]);
          if (i > 0 && index == shown[p]) {
            mapped[p] = kTransparent;
            continue;
          }
          mapped[p] = index;
          shown[p] = index;
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
        }
      }
      if (x1 <= x0) x0 = 0, y0 = 0, x1 = 1, y1 = 1;  // nothing changed: one transparent pixel holds the delay

      GraphicsControlBlock gcb{};
      gcb.DisposalMode = DISPOSE_DO_NOT;
      gcb.UserInputFlag = false;
      gcb.DelayTime = options_.delay;
      gcb.TransparentColor = i > 0 ? kTransparent : NO_TRANSPARENT_COLOR;
      GifByteType ext[4];
      const std::size_t extLen = libs().gifGCBToExtension(&gcb, ext);
      if (libs().gifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extLen), ext) != GIF_OK ||
          libs().gifPutImageDesc(gif, x0, y0, x1 - x0, y1 - y0, false, nullptr) != GIF_OK) {
        status = fail("cannot write a frame");
        break;
      }
      for (int y = y0; status && y < y1; ++y)
        if (libs().gifPutLine(gif, &mapped[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x0)],
                        x1 - x0) != GIF_OK)
          status = fail("cannot write a frame");
      if (progress) progress(static_cast<float>(i + 1) / static_cast<float>(frames.size()));
    }
    if (!file.close() && status) status = engine::makeError(gifError("cannot finish the file", file.error()));
  }
  if (!status) {
    std::remove(temp.c_str());
    return status;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return engine::makeError("cannot move the finished GIF to " + path);
  }
  return {};
}
