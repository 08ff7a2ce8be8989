#pragma once
// SDL_image's decoders, loaded with the first picture that is not a plain PNG (JPEG, WebP,
// PNG of 16 bits a channel): the library and the codecs it brings (TIFF, WebP, JPEG ...)
// stay out of the program's start-up.

#include "engine/base/result.h"

#include <SDL_image.h>

namespace engine::detail {

struct SdlImageApi {
  decltype(&::IMG_Init) init;
  decltype(&::IMG_LoadTyped_RW) loadTypedRw;
};

// Loads SDL_image once (thread-safe) with its PNG, JPEG and WebP decoders started; every
// later call returns the same functions, or the same reason why they are not there.
const Result<SdlImageApi>& sdlImageApi();

}  // namespace engine::detail
