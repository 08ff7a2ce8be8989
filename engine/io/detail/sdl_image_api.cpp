/*
 * Binds two SDL_image functions at run time and keeps the outcome, functions or error, in a
 * function-local static.
 */
#include "engine/io/detail/sdl_image_api.h"

#include "engine/base/shared_library.h"

namespace engine::detail {
namespace {

Result<SdlImageApi> load() {
  auto library = SharedLibrary::open("libSDL2_image-2.0.so.0");
  if (!library) return makeError(library.error());
  SdlImageApi api{};
  library->bind("IMG_Init", api.init);
  library->bind("IMG_LoadTyped_RW", api.loadTypedRw);
  // Checked before api.init is called, because that pointer is filled in by bind.
  if (Status s = library->bound(); !s) return makeError(s.error());
  api.init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP);
  return api;
}

}  // namespace

const Result<SdlImageApi>& sdlImageApi() {
  static const Result<SdlImageApi> api = load();
  return api;
}

}  // namespace engine::detail
