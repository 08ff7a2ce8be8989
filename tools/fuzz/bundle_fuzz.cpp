// libFuzzer target for downloaded bundles and the pictures in them. An input that starts
// with "PK" is a bundle file: it must open with the full check or fail with a reason, and
// every picture of a bundle that passed must give a sprite of its manifest's size. Any other
// input is a picture file for the decoder (PNG, JPEG, WebP): a picture or an error, with
// sides within the limit and exactly width x height x 4 bytes of pixels.

#include "engine/base/log.h"
#include "engine/io/bundle.h"
#include "engine/io/image_codec.h"
#include "tools/fuzz/fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void fail(const std::string& what) {
  std::fprintf(stderr, "bundle: %s\n", what.c_str());
  std::abort();
}

void checkImage(const engine::ImageData& image) {
  if (image.width < 1 || image.height < 1 || image.width > engine::kMaxImageSide || image.height > engine::kMaxImageSide)
    fail("a decoded picture has sides out of range");
  if (image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
    fail("a decoded picture's pixels do not match its sides");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::setQuiet(true);
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!bytes.starts_with("PK")) {
    if (auto image = engine::decodeImage(data, size)) checkImage(*image);
    return 0;
  }
  const std::string path = vellory::fuzz::scratchFolder() + "/input.bundle";
  vellory::fuzz::writeBytes(path, bytes);
  auto bundle = engine::Bundle::open(path, engine::Bundle::Check::Full);
  if (!bundle) {
    if (bundle.error().empty()) fail("a refused bundle gives no reason");
    return 0;
  }
  for (const engine::BundlePicture& picture : (*bundle)->pictures()) {
    engine::SpritePtr sprite = (*bundle)->loadSprite(picture.name);
    if (!sprite) fail("a picture that passed the full check gives no sprite");
    if (sprite->texture->width() != picture.width || sprite->texture->height() != picture.height)
      fail("a sprite's size differs from its manifest");
    if ((*bundle)->loadSprite(picture.name) != sprite) fail("a second load gives another sprite");
  }
  (*bundle)->unload();
  return 0;
}
