/*
 * Opens libzip at run time and binds the functions into a table of pointers, kept with any error
 * in a function-local static.
 */
#include "engine/io/detail/zip_api.h"

#include "engine/base/shared_library.h"

namespace engine::detail {
namespace {

Result<ZipApi> load() {
  auto library = SharedLibrary::open("libzip.so.4");
  if (!library) return makeError(library.error());
  ZipApi api{};
  library->bind("zip_fdopen", api.fdopen);
  library->bind("zip_discard", api.discard);
  library->bind("zip_get_num_entries", api.getNumEntries);
  library->bind("zip_name_locate", api.nameLocate);
  library->bind("zip_stat_init", api.statInit);
  library->bind("zip_stat_index", api.statIndex);
  library->bind("zip_fopen_index", api.fopenIndex);
  library->bind("zip_fread", api.fread);
  library->bind("zip_fclose", api.fclose);
  library->bind("zip_strerror", api.strerror);
  library->bind("zip_file_strerror", api.fileStrerror);
  library->bind("zip_error_init_with_code", api.errorInitWithCode);
  library->bind("zip_error_strerror", api.errorStrerror);
  library->bind("zip_error_fini", api.errorFini);
  // Asked once, after the last bind, so a table goes out only when bound() reports success.
  if (Status s = library->bound(); !s) return makeError(s.error());
  return api;
}

}  // namespace

const Result<ZipApi>& zipApi() {
  // C++ makes other threads wait while this is initialised; a failed load is kept as well.
  static const Result<ZipApi> api = load();
  return api;
}

}  // namespace engine::detail
