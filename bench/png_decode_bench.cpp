// Decoding the stage's largest pictures as the first frame does (bottom row first, into
// RGBA): the backdrop (1080 x 1920 RGB) and the back hair (1080 x 1229 RGBA). The backdrop's
// decode is what the first frame waits for longest. Counter: MB/s of decoded pixels.

#include "engine/io/image_codec.h"
#include "engine/io/paths.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace engine;

namespace {

void decodePicture(benchmark::State& state, const std::string& file) {
  auto bytes = readFile(std::string(VELLORY_RESOURCE_DIR) + "/pictures/" + file, 64 << 20);
  if (!bytes) return state.SkipWithError(bytes.error().c_str());
  std::size_t pixels = 0;
  for (auto _ : state) {
    auto image = decodeImage(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(), RowOrder::BottomFirst);
    if (!image) return state.SkipWithError(image.error().c_str());
    pixels = image->rgba.size();
    benchmark::DoNotOptimize(image);
  }
  state.counters["MBps"] = benchmark::Counter(static_cast<double>(pixels) * static_cast<double>(state.iterations()) / 1e6,
                                              benchmark::Counter::kIsRate);
}

void BM_PngDecodeBackdrop(benchmark::State& state) { decodePicture(state, "bg/bgasoft.png"); }
BENCHMARK(BM_PngDecodeBackdrop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PngDecodeBackHair(benchmark::State& state) { decodePicture(state, "bh/bh1.png"); }
BENCHMARK(BM_PngDecodeBackHair)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
