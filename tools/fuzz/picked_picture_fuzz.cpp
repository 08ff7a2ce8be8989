// libFuzzer target for uploads: the picture file the person chose, read by readPickedPicture
// from a file as the upload button reads it. Any bytes give a picture or a reason; a picture
// that comes back keeps the upload limits (kMaxPickedSide a side, kMaxPickedPixelBytes of
// pixels), whatever its header claimed, and has exactly width x height x 4 bytes of pixels.
// PNG files are also decoded both ways the engine has, with their chunks' CRCs made right:
// what the quick decoder gives back, libpng must give too, pixel for pixel (or refuse only
// for a deflate code that zlib is stricter about).

#include "engine/base/log.h"
#include "engine/io/detail/plain_png.h"
#include "engine/io/detail/png_decoder.h"
#include "engine/io/picked_picture.h"
#include "tools/fuzz/fuzz_files.h"

#include <libdeflate.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "picked_picture: %s\n", what);
  std::abort();
}

// Only pictures of the sizes decodeImage lets through reach the decoders there.
void compareDecoders(const std::uint8_t* data, std::size_t size) {
  if (size < 24) return;
  const auto side = [&](std::size_t at) {
    return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) | (std::uint32_t{data[at + 2]} << 8) | data[at + 3];
  };
  if (side(16) > 4096 || side(20) > 4096) return;
  // With every chunk's CRC made right, mutations reach the inflate and the filters.
  std::vector<std::uint8_t> png(data, data + size);
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = side(at);
    if (length > png.size() - at - 12) break;
    const std::uint32_t crc = libdeflate_crc32(0, png.data() + at + 4, length + 4);
    for (int i = 0; i < 4; ++i) png[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
  for (engine::RowOrder order : {engine::RowOrder::TopFirst, engine::RowOrder::BottomFirst}) {
    auto plain = engine::detail::decodePlainPng(png.data(), png.size(), order);
    if (!plain) return;
    auto libpng = engine::detail::decodePngWithLibpng(png.data(), png.size(), order);
    if (!libpng) fail("the quick PNG decoder gave a picture of a kind libpng leaves alone");
    if (!libpng->ok()) {
      // libdeflate reads some codes that zlib calls invalid (see plain_png.h); the pixels it
      // gives then still match the stream's own checksum. Any other refusal is a fault.
      const std::string& error = libpng->error();
      if (error.find("IDAT: invalid") != std::string::npos ||
          error.find("IDAT: too many length or distance symbols") != std::string::npos)
        return;
      std::fprintf(stderr, "libpng: %s\n", error.c_str());
      fail("the quick PNG decoder gave a picture that libpng refuses");
    }
    if ((*libpng)->width != plain->width || (*libpng)->height != plain->height || (*libpng)->rgba != plain->rgba)
      fail("the quick PNG decoder and libpng give different pixels");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::setQuiet(true);
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  compareDecoders(data, size);
  const std::string path = vellory::fuzz::scratchFolder() + "/upload.png";
  vellory::fuzz::writeBytes(path, std::string_view(reinterpret_cast<const char*>(data), size));
  auto image = engine::readPickedPicture(path);
  if (!image) {
    if (image.error().empty()) fail("a refused upload gives no reason");
    return 0;
  }
  const long long w = image->width, h = image->height;
  if (w < 1 || h < 1 || w > engine::kMaxPickedSide || h > engine::kMaxPickedSide)
    fail("an upload came back with sides beyond the limit");
  if (w * h * 4 > engine::kMaxPickedPixelBytes) fail("an upload came back with more pixels than the limit");
  if (image->rgba.size() != static_cast<std::size_t>(w * h * 4)) fail("an upload's pixels do not match its sides");
  return 0;
}
