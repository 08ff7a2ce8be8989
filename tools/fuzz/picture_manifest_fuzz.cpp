// libFuzzer target for the manifests of built-in picture folders: any manifest text gives a
// list of pictures (entries that are malformed or name a file that is missing or does not
// decode are skipped), never a crash. The folder holds two real pictures, "a.png" and
// "b.png", so well-formed entries reach the decoder too.

#include "engine/base/log.h"
#include "engine/io/image_codec.h"
#include "engine/io/paths.h"
#include "engine/io/resources.h"
#include "tools/fuzz/fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

std::string folder() { return vellory::fuzz::scratchFolder() + "/resources/pictures/f"; }

void writePicture(const std::string& name, int width, int height) {
  engine::ImageData image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 200)};
  auto png = engine::encodePng(image);
  if (!png) std::abort();
  vellory::fuzz::writeBytes(folder() + "/" + name, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  std::filesystem::create_directories(folder());
  if (!engine::Paths::configure(vellory::fuzz::scratchFolder() + "/data", vellory::fuzz::scratchFolder() + "/resources"))
    std::abort();
  writePicture("a.png", 3, 2);
  writePicture("b.png", 1, 5);
  vellory::fuzz::writeBytes(folder() + "/c.png", "not a picture");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vellory::fuzz::writeBytes(folder() + "/manifest.json", std::string_view(reinterpret_cast<const char*>(data), size));
  engine::Resources::unloadAll();
  const auto& all = engine::Resources::loadAll("f");
  for (const engine::SpritePtr& sprite : all) {
    if (!sprite || !sprite->texture) {
      std::fprintf(stderr, "picture manifest: a listed picture is empty\n");
      std::abort();
    }
  }
  (void)engine::Resources::load("f", "a");
  (void)engine::Resources::load("f", "");
  return 0;
}
