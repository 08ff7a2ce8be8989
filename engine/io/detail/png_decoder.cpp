#include "engine/io/detail/png_decoder.h"

#include "engine/io/detail/plain_png.h"

#include <png.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace engine::detail {
namespace {

struct MemoryReader {
  const std::uint8_t* bytes;
  std::size_t size;
  std::size_t at = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > reader->size - reader->at) png_error(png, "the picture ends early");
  std::memcpy(out, reader->bytes + reader->at, length);
  reader->at += length;
}

// libpng reports errors by a long jump back to setjmp below; the message is kept here.
void onError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message;
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Reads the header and sets the transforms; false when the file is left to the general
// decoder. Runs inside the setjmp scope, so it holds no objects with destructors.
bool prepare(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
  png_read_info(png, info);
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
  if (depth > 8) return false;
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, transparency to alpha
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);  // only where the file has no alpha yet
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == static_cast<png_size_t>(width) * 4;
}

}  // namespace

// What the decoder changes after setjmp lives behind a pointer set before it, so a long
// jump back finds it as it was left, not as registers held it.
struct DecodeState {
  std::string error;
  ImageData image;
  std::vector<png_bytep> rows;
  png_uint_32 width = 0, height = 0;
  bool handled = true;
};

std::optional<Result<ImageData>> decodePng(const std::uint8_t* bytes, std::size_t size, RowOrder order) {
  if (std::optional<ImageData> plain = decodePlainPng(bytes, size, order)) return Result<ImageData>(std::move(*plain));
  return decodePngWithLibpng(bytes, size, order);
}

std::optional<Result<ImageData>> decodePngWithLibpng(const std::uint8_t* bytes, std::size_t size, RowOrder order) {
  const auto owned = std::make_unique<DecodeState>();
  DecodeState* const state = owned.get();
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state->error, onError, onWarning);
  if (!png) return Result<ImageData>(makeError("cannot start the PNG decoder"));
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return Result<ImageData>(makeError("cannot start the PNG decoder"));
  }
  MemoryReader reader{bytes, size};
  png_set_read_fn(png, &reader, readFromMemory);
  // Each chunk's CRC already guards the compressed data; the zlib checksum over the
  // inflated rows on top of it costs a fifth of the decoding.
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Result<ImageData>(makeError("the picture cannot be decoded: " + state->error));
  }
  state->handled = prepare(png, info, state->width, state->height);
  if (state->handled) {
    const std::size_t rowBytes = static_cast<std::size_t>(state->width) * 4;
    state->image.width = static_cast<int>(state->width);
    state->image.height = static_cast<int>(state->height);
    state->image.rgba.resize(rowBytes * state->height);
    state->rows.resize(state->height);
    for (png_uint_32 y = 0; y < state->height; ++y) {
      const png_uint_32 to = order == RowOrder::TopFirst ? y : state->height - 1 - y;
      state->rows[y] = state->image.rgba.data() + rowBytes * to;
    }
    png_read_image(png, state->rows.data());
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!state->handled) return std::nullopt;
  return Result<ImageData>(std::move(state->image));
}

}  // namespace engine::detail
