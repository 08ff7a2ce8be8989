/*
 * Opens libimagequant, the OpenMP runtime and giflib at run time and gathers their functions in
 * one table of pointers. load() takes the libraries one after another and stops at the first that
 * can't be opened or bound, passing that library's error on. gifLibraries() keeps the outcome,
 * good or bad, for the rest of the process, so a failed load is not tried again and callers must
 * check the result before using a pointer.
 */
#include "src/capture/gif_libraries.h"

#include "engine/base/shared_library.h"

namespace {

engine::Result<GifLibraries> load() {
  GifLibraries g{};
  auto quantizer = engine::SharedLibrary::open("libimagequant.so.0");
  if (!quantizer) return engine::makeError(quantizer.error());
  quantizer->bind("liq_attr_create", g.liqAttrCreate);
  quantizer->bind("liq_attr_destroy", g.liqAttrDestroy);
  quantizer->bind("liq_get_palette", g.liqGetPalette);
  quantizer->bind("liq_histogram_add_colors", g.liqHistogramAddColors);
  quantizer->bind("liq_histogram_create", g.liqHistogramCreate);
  quantizer->bind("liq_histogram_destroy", g.liqHistogramDestroy);
  quantizer->bind("liq_histogram_quantize", g.liqHistogramQuantize);
  quantizer->bind("liq_image_destroy", g.liqImageDestroy);
  quantizer->bind("liq_result_destroy", g.liqResultDestroy);
  quantizer->bind("liq_set_max_colors", g.liqSetMaxColors);
  quantizer->bind("liq_set_speed", g.liqSetSpeed);
  // One check stands for the whole batch of binds above. It comes before the next library is
  // opened, so a table with gaps is never returned.
  if (engine::Status s = quantizer->bound(); !s) return engine::makeError(s.error());
  auto openmp = engine::SharedLibrary::open("libgomp.so.1");
  if (!openmp) return engine::makeError(openmp.error());
  openmp->bind("omp_set_num_threads", g.ompSetNumThreads);
  if (engine::Status s = openmp->bound(); !s) return engine::makeError(s.error());
  auto giflib = engine::SharedLibrary::open("libgif.so.7");
  if (!giflib) return engine::makeError(giflib.error());
  giflib->bind("EGifCloseFile", g.gifCloseFile);
  giflib->bind("EGifGCBToExtension", g.gifGCBToExtension);
  giflib->bind("EGifOpenFileName", g.gifOpenFileName);
  giflib->bind("EGifPutExtension", g.gifPutExtension);
  giflib->bind("EGifPutExtensionBlock", g.gifPutExtensionBlock);
  giflib->bind("EGifPutExtensionLeader", g.gifPutExtensionLeader);
  giflib->bind("EGifPutExtensionTrailer", g.gifPutExtensionTrailer);
  giflib->bind("EGifPutImageDesc", g.gifPutImageDesc);
  giflib->bind("EGifPutLine", g.gifPutLine);
  giflib->bind("EGifPutScreenDesc", g.gifPutScreenDesc);
  giflib->bind("EGifSetGifVersion", g.gifSetGifVersion);
  giflib->bind("GifErrorString", g.gifErrorString);
  giflib->bind("GifFreeMapObject", g.gifFreeMapObject);
  giflib->bind("GifMakeMapObject", g.gifMakeMapObject);
  if (engine::Status s = giflib->bound(); !s) return engine::makeError(s.error());
  return g;
}

}  // namespace

const engine::Result<GifLibraries>& gifLibraries() {
  // A local static is initialised once: threads that arrive during the first load wait here for
  // its outcome.
  static const engine::Result<GifLibraries> libraries = load();
  return libraries;
}
