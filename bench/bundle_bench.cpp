// Bundles: loading a bundle the cache already holds (a file:// address, checked once) and
// delivering one picture from it, as the menu does for a page of downloadable items; and
// the full check a fresh download passes on the main thread before it is kept.
//
// The bundle holds 8 pictures of 512 x 512 with soft gradients (about the size of a hair
// or clothes picture).

#include "engine/base/log.h"
#include "engine/io/bundle.h"
#include "engine/io/bundle_cache.h"
#include "engine/io/image_codec.h"
#include "engine/io/paths.h"
#include "engine/io/web_request.h"
#include "tools/bundle_builder/bundle_builder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace engine;

namespace {

namespace fs = std::filesystem;

struct BenchBundle {
  std::string root;
  std::string bundle;
  std::string url;

  BenchBundle() {
    char pattern[] = "/tmp/vellory-bundle-bench-XXXXXX";
    root = ::mkdtemp(pattern) ? pattern : "/tmp/vellory-bundle-bench";
    const std::string pictures = root + "/pictures";
    fs::create_directories(pictures);
    for (int i = 0; i < 8; ++i) {
      ImageData image{512, 512, std::vector<std::uint8_t>(512 * 512 * 4)};
      for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
          std::uint8_t* p = &image.rgba[static_cast<std::size_t>(y * 512 + x) * 4];
          p[0] = static_cast<std::uint8_t>(x / 2);
          p[1] = static_cast<std::uint8_t>(y / 2);
          p[2] = static_cast<std::uint8_t>((x + y + i * 40) / 4);
          p[3] = static_cast<std::uint8_t>(255 - (x ^ y) % 64);
        }
      (void)writePngFile(pictures + "/bhbench" + std::to_string(i) + ".png", image);
    }
    bundle = root + "/hair";
    BundleBuildOptions o;
    o.inputDir = pictures;
    o.outputFile = bundle;
    (void)BundleBuilder::build(o);
    url = "file://" + bundle;
    (void)Paths::configure(root + "/data");
  }
  ~BenchBundle() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

BenchBundle& benchBundle() {
  static BenchBundle b;
  return b;
}

// Loads url through the cache and waits for the answer.
BundlePtr loadAndWait(const std::string& url) {
  BundlePtr bundle;
  bool done = false;
  BundleCache::load(url, 2, [&](const Result<BundlePtr>& r) {
    done = true;
    if (r) bundle = r.value();
  });
  while (!done) {
    WebRequest::poll();
    if (!done) WebRequest::wait(1);
  }
  return bundle;
}

void BM_CachedBundleDeliversOnePicture(benchmark::State& state) {
  log::setQuiet(true);
  BenchBundle& b = benchBundle();
  if (!loadAndWait(b.url)) {  // downloads and checks it once
    state.SkipWithError("the bundle did not load");
    return;
  }
  for (auto _ : state) {
    BundleCache::unloadAll();  // every round opens the cached file again
    BundlePtr bundle = loadAndWait(b.url);
    SpritePtr sprite = bundle ? bundle->loadSprite("bhbench3") : nullptr;
    benchmark::DoNotOptimize(sprite);
  }
  BundleCache::reset();
}
BENCHMARK(BM_CachedBundleDeliversOnePicture)->Unit(benchmark::kMillisecond);

void BM_FullCheckOfADownload(benchmark::State& state) {
  log::setQuiet(true);
  BenchBundle& b = benchBundle();
  for (auto _ : state) {
    auto bundle = Bundle::open(b.bundle, Bundle::Check::Full);
    benchmark::DoNotOptimize(bundle);
  }
}
BENCHMARK(BM_FullCheckOfADownload)->Unit(benchmark::kMillisecond);

}  // namespace
