#pragma once
// The libraries a GIF is made with, loaded with the first GIF: libimagequant (the palette),
// the OpenMP runtime it runs on, and giflib (the file). They stay out of the program's
// start-up.

#include "engine/base/result.h"

#include <gif_lib.h>
#include <libimagequant.h>
#include <omp.h>

struct GifLibraries {
  decltype(&::liq_attr_create) liqAttrCreate;
  decltype(&::liq_attr_destroy) liqAttrDestroy;
  decltype(&::liq_get_palette) liqGetPalette;
  decltype(&::liq_histogram_add_colors) liqHistogramAddColors;
  decltype(&::liq_histogram_create) liqHistogramCreate;
  decltype(&::liq_histogram_destroy) liqHistogramDestroy;
  decltype(&::liq_histogram_quantize) liqHistogramQuantize;
  decltype(&::liq_image_destroy) liqImageDestroy;
  decltype(&::liq_result_destroy) liqResultDestroy;
  decltype(&::liq_set_max_colors) liqSetMaxColors;
  decltype(&::liq_set_speed) liqSetSpeed;
  decltype(&::omp_set_num_threads) ompSetNumThreads;
  decltype(&::EGifCloseFile) gifCloseFile;
  decltype(&::EGifGCBToExtension) gifGCBToExtension;
  decltype(&::EGifOpenFileName) gifOpenFileName;
  decltype(&::EGifPutExtension) gifPutExtension;
  decltype(&::EGifPutExtensionBlock) gifPutExtensionBlock;
  decltype(&::EGifPutExtensionLeader) gifPutExtensionLeader;
  decltype(&::EGifPutExtensionTrailer) gifPutExtensionTrailer;
  decltype(&::EGifPutImageDesc) gifPutImageDesc;
  decltype(&::EGifPutLine) gifPutLine;
  decltype(&::EGifPutScreenDesc) gifPutScreenDesc;
  decltype(&::EGifSetGifVersion) gifSetGifVersion;
  decltype(&::GifErrorString) gifErrorString;
  decltype(&::GifFreeMapObject) gifFreeMapObject;
  decltype(&::GifMakeMapObject) gifMakeMapObject;
};

// Loads the three libraries once (thread-safe); every later call returns the same functions,
// or the same reason why they are not there.
const engine::Result<GifLibraries>& gifLibraries();
