// The GIF encoder against the tools people use, on the same 61 recorded frames of the
// portrait (338 x 600): ffmpeg's two-pass palettegen/paletteuse, gifsicle, ImageMagick and
// gifski (VELLORY_GIFSKI or gifski on PATH, e.g. from the npm package). Each reports its
// encode time (the benchmark time), the file size, the mean SSIM of what a viewer shows
// against the source frames and the flicker: the share of pixels that change between
// consecutive shown frames where the source did not. A missing tool is skipped with a
// message. The tools are listed in bench/packages.txt.

#include "bench/child_process.h"
#include "bench/gif_frames.h"
#include "src/capture/gif_encoder.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Picture = std::vector<std::uint8_t>;  // RGB rows from the top

// What a viewer shows at each 70 ms step of the source, following delays and disposal.
std::vector<Picture> shownFrames(const std::string& path, int steps, int w, int h, std::string& error) {
  int err = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &err);
  if (!gif || DGifSlurp(gif) != GIF_OK || gif->SWidth != w || gif->SHeight != h) {
    error = "the GIF did not decode at the recording's size";
    if (gif) DGifCloseFile(gif, &err);
    return {};
  }
  Picture canvas(static_cast<std::size_t>(w) * h * 3, 0);
  std::vector<Picture> perImage;
  std::vector<int> endTimes;  // hundredths of a second
  int time = 0;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& img = gif->SavedImages[i];
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &gcb);
    const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
    const Picture before = canvas;
    const GifImageDesc& d = img.ImageDesc;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = img.RasterBits[y * d.Width + x];
        if (index == gcb.TransparentColor || d.Top + y >= h || d.Left + x >= w) continue;
        const GifColorType c = map->Colors[index];
        std::uint8_t* p = &canvas[(static_cast<std::size_t>(d.Top + y) * w + d.Left + x) * 3];
        p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue;
      }
    perImage.push_back(canvas);
    time += gcb.DelayTime > 0 ? gcb.DelayTime : 1;
    endTimes.push_back(time);
    if (gcb.DisposalMode == DISPOSE_BACKGROUND)
      for (int y = d.Top; y < std::min(h, d.Top + d.Height); ++y)
        for (int x = d.Left; x < std::min(w, d.Left + d.Width); ++x)
          for (int c = 0; c < 3; ++c) canvas[(static_cast<std::size_t>(y) * w + x) * 3 + c] = 0;
    else if (gcb.DisposalMode == DISPOSE_PREVIOUS)
      canvas = before;
  }
  DGifCloseFile(gif, &err);
  // The source frame s is on show from 7 s to 7 (s + 1) hundredths; sample the middle.
  std::vector<Picture> out;
  const double scale = static_cast<double>(time) / (7.0 * steps);  // tools that round delays still line up
  for (int s = 0; s < steps; ++s) {
    const double t = (7.0 * s + 3.5) * scale;
    std::size_t k = 0;
    while (k + 1 < endTimes.size() && endTimes[k] <= t) ++k;
    out.push_back(perImage[k]);
  }
  return out;
}

Picture sourcePicture(const Frame& f) {
  Picture p(static_cast<std::size_t>(f.Width) * f.Height * 3);
  for (int y = 0; y < f.Height; ++y)
    for (int x = 0; x < f.Width; ++x) {
      const Rgba32 c = f.Data[static_cast<std::size_t>(f.Height - 1 - y) * f.Width + x];
      std::uint8_t* q = &p[(static_cast<std::size_t>(y) * f.Width + x) * 3];
      q[0] = c.r, q[1] = c.g, q[2] = c.b;
    }
  return p;
}

// Mean SSIM of the luma over 8 x 8 windows, 4 apart.
double ssim(const Picture& a, const Picture& b, int w, int h) {
  auto luma = [](const Picture& p, std::size_t i) { return 0.299 * p[i * 3] + 0.587 * p[i * 3 + 1] + 0.114 * p[i * 3 + 2]; };
  const double c1 = 6.5025, c2 = 58.5225;
  double total = 0;
  int windows = 0;
  for (int y = 0; y + 8 <= h; y += 4)
    for (int x = 0; x + 8 <= w; x += 4) {
      double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
      for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
          const std::size_t p = static_cast<std::size_t>(y + j) * w + x + i;
          const double va = luma(a, p), vb = luma(b, p);
          sa += va, sb += vb, saa += va * va, sbb += vb * vb, sab += va * vb;
        }
      const double n = 64, ma = sa / n, mb = sb / n;
      const double va = saa / n - ma * ma, vb = sbb / n - mb * mb, cov = sab / n - ma * mb;
      total += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
      ++windows;
    }
  return total / windows;
}

struct Quality {
  double ssim = 0, flicker = 0;
};

Quality measure(const std::vector<Picture>& source, const std::vector<Picture>& shown, int w, int h) {
  Quality q;
  std::size_t still = 0, flickering = 0;
  for (std::size_t i = 0; i < source.size(); ++i) {
    q.ssim += ssim(source[i], shown[i], w, h);
    if (i == 0) continue;
    for (std::size_t p = 0; p < static_cast<std::size_t>(w) * h; ++p) {
      const std::uint8_t *s0 = &source[i - 1][p * 3], *s1 = &source[i][p * 3];
      if (s0[0] != s1[0] || s0[1] != s1[1] || s0[2] != s1[2]) continue;
      ++still;
      const std::uint8_t *g0 = &shown[i - 1][p * 3], *g1 = &shown[i][p * 3];
      flickering += g0[0] != g1[0] || g0[1] != g1[1] || g0[2] != g1[2];
    }
  }
  q.ssim /= static_cast<double>(source.size());
  q.flicker = still ? static_cast<double>(flickering) / static_cast<double>(still) : 0;
  return q;
}

// One encoder: makes out.gif in `folder` from the recording, returns false with a message.
using Encode = std::function<bool(const bench::Recording&, const std::string& out, std::string& error)>;

void runEncoder(benchmark::State& state, const Encode& encode) {
  const bench::Recording& rec = bench::portraitRecording();
  if (!rec.error.empty()) {
    state.SkipWithError(rec.error.c_str());
    return;
  }
  const int w = rec.frames[0].Width, h = rec.frames[0].Height;
  const std::string out = rec.folder + "/out.gif";
  std::string error;
  for (auto _ : state) {
    fs::remove(out);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = encode(rec, out, error);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!ok) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  std::vector<Picture> source;
  for (const Frame& f : rec.frames) source.push_back(sourcePicture(f));
  const std::vector<Picture> shown = shownFrames(out, static_cast<int>(source.size()), w, h, error);
  if (shown.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  const Quality q = measure(source, shown, w, h);
  state.counters["KiB"] = static_cast<double>(fs::file_size(out)) / 1024.0;
  state.counters["ssim"] = q.ssim;
  state.counters["flicker"] = q.flicker;
}

// Runs an outside program; false with a message when it is missing or fails.
bool tool(const std::string& name, std::vector<std::string> args, std::string& error, const char* override = nullptr) {
  std::string path;
  if (override)
    if (const char* set = std::getenv(override)) path = set;
  if (path.empty()) path = bench::findProgram(name);
  if (path.empty()) {
    error = name + " is not installed (skipped)";
    return false;
  }
  args.insert(args.begin(), path);
  if (!bench::runChild(args).ok) {
    error = name + " failed";
    return false;
  }
  return true;
}

std::vector<std::string> framePaths(const bench::Recording& rec, const std::string& extension) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < rec.frames.size(); ++i) {
    const std::string number = std::to_string(i);
    out.push_back(rec.folder + "/f" + std::string(number.size() < 2 ? 1 : 0, '0') + number + extension);
  }
  return out;
}

void BM_GifVellory(benchmark::State& state) {
  runEncoder(state, [](const bench::Recording& rec, const std::string& out, std::string& error) {
    engine::Status s = GifEncoder().encode(rec.frames, out);
    if (!s) error = s.error();
    return static_cast<bool>(s);
  });
}
BENCHMARK(BM_GifVellory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GifFfmpegTwoPass(benchmark::State& state) {
  runEncoder(state, [](const bench::Recording& rec, const std::string& out, std::string& error) {
    const std::string in = rec.folder + "/f%02d.png", palette = rec.folder + "/palette.png";
    return tool("ffmpeg", {"-v", "error", "-y", "-framerate", "100/7", "-i", in, "-vf", "palettegen", palette}, error) &&
           tool("ffmpeg", {"-v", "error", "-y", "-framerate", "100/7", "-i", in, "-i", palette, "-lavfi", "paletteuse",
                           "-loop", "0", out},
                error);
  });
}
BENCHMARK(BM_GifFfmpegTwoPass)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GifImageMagick(benchmark::State& state) {
  runEncoder(state, [](const bench::Recording& rec, const std::string& out, std::string& error) {
    std::vector<std::string> args{"-delay", "7", "-loop", "0"};
    for (const std::string& f : framePaths(rec, ".png")) args.push_back(f);
    args.insert(args.end(), {"-layers", "Optimize", out});
    // /usr/bin first: a stand-in of the same name may come first on PATH.
    const char* real = "/usr/bin/convert";
    if (::access(real, X_OK) == 0) {
      args.insert(args.begin(), real);
      if (!bench::runChild(args).ok) return error = "convert failed", false;
      return true;
    }
    return tool("convert", args, error);
  });
}
BENCHMARK(BM_GifImageMagick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// gifsicle reads GIFs only: each frame is made a GIF first (ffmpeg, one palette per frame,
// not timed); the time is gifsicle's merge into one palette and its optimisation.
void BM_GifGifsicle(benchmark::State& state) {
  const bench::Recording& rec = bench::portraitRecording();
  std::string error;
  if (rec.error.empty() && !fs::exists(rec.folder + "/f00.gif"))
    for (std::size_t i = 0; i < rec.frames.size(); ++i) {
      const std::string png = framePaths(rec, ".png")[i], gif = framePaths(rec, ".gif")[i];
      if (!tool("ffmpeg", {"-v", "error", "-y", "-i", png, "-vf", "split[a][b];[a]palettegen[p];[b][p]paletteuse", gif}, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
    }
  runEncoder(state, [](const bench::Recording& r, const std::string& out, std::string& err) {
    std::vector<std::string> args{"--no-warnings", "-O3", "--colors", "256", "--loopcount=forever", "--delay", "7"};
    for (const std::string& f : framePaths(r, ".gif")) args.push_back(f);
    args.insert(args.end(), {"-o", out});
    return tool("gifsicle", args, err);
  });
}
BENCHMARK(BM_GifGifsicle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GifGifski(benchmark::State& state) {
  runEncoder(state, [](const bench::Recording& rec, const std::string& out, std::string& error) {
    std::vector<std::string> args{"--quiet", "--fps", "14.2857", "-o", out};
    for (const std::string& f : framePaths(rec, ".png")) args.push_back(f);
    return tool("gifski", args, error, "VELLORY_GIFSKI");
  });
}
BENCHMARK(BM_GifGifski)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
