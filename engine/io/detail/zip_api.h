#pragma once
// libzip's functions, loaded with the first bundle opened: the library and the one it brings
// (bzip2) stay out of the program's start-up.

#include "engine/base/result.h"

#include <zip.h>

namespace engine::detail {

struct ZipApi {
  decltype(&::zip_fdopen) fdopen;
  decltype(&::zip_discard) discard;
  decltype(&::zip_get_num_entries) getNumEntries;
  decltype(&::zip_name_locate) nameLocate;
  decltype(&::zip_stat_init) statInit;
  decltype(&::zip_stat_index) statIndex;
  decltype(&::zip_fopen_index) fopenIndex;
  decltype(&::zip_fread) fread;
  decltype(&::zip_fclose) fclose;
  decltype(&::zip_strerror) strerror;
  decltype(&::zip_file_strerror) fileStrerror;
  decltype(&::zip_error_init_with_code) errorInitWithCode;
  decltype(&::zip_error_strerror) errorStrerror;
  decltype(&::zip_error_fini) errorFini;
};

// Loads libzip once (thread-safe); every later call returns the same functions, or the same
// reason why they are not there.
const Result<ZipApi>& zipApi();

}  // namespace engine::detail
