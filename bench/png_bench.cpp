// Writing a 1080 x 1920 picture of portrait artwork as PNG: the engine's writer (one pass,
// libdeflate, at the configured level) against libpng at level 6 with its default adaptive
// filters, also in one pass (into a buffer of the largest possible size). Counters: bytes.
// Compare the two rows' times and "bytes" for the ratios.

#include "engine/io/image_codec.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>

using namespace engine;

namespace {

// Two copies of the reviewed picture of eight portraits (1080 x 960) one above the other.
const ImageData& artwork() {
  static const ImageData image = [] {
    ImageData out;
    auto half = loadImageFile(VELLORY_BENCH_PORTRAITS);
    if (!half) return out;
    out.width = half->width;
    out.height = half->height * 2;
    out.rgba = half->rgba;
    out.rgba.insert(out.rgba.end(), half->rgba.begin(), half->rgba.end());
    return out;
  }();
  return image;
}

void BM_PngEngineWriter(benchmark::State& state) {
  const ImageData& image = artwork();
  if (image.rgba.empty()) return state.SkipWithError("the reviewed portraits picture is missing");
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto png = encodePng(image, static_cast<int>(state.range(0)));
    bytes = png ? png->size() : 0;
    benchmark::DoNotOptimize(png);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngEngineWriter)->Arg(kDefaultPngLevel)->Arg(9)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PngLibpngLevel6(benchmark::State& state) {
  const ImageData& image = artwork();
  if (image.rgba.empty()) return state.SkipWithError("the reviewed portraits picture is missing");
  std::size_t bytes = 0;
  for (auto _ : state) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;  // the simplified writer uses zlib's level 6
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), image.width * 4, nullptr)) {
      png_image_free(&png);
      return state.SkipWithError("libpng failed");
    }
    bytes = size;
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngLibpngLevel6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
