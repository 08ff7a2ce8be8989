/*
 * Opens libcurl at run time, fills a table with pointers to its functions, and then starts libcurl
 * through that same table. The steps depend on each other: open, bind, check, initialise. A
 * failure at one of them becomes the error that curlApi() returns.
 */
#include "engine/io/detail/curl_api.h"

#include "engine/base/shared_library.h"

namespace engine::detail {
namespace {

Result<CurlApi> load() {
  auto library = SharedLibrary::open("libcurl.so.4");
  if (!library) return makeError(library.error());
  CurlApi api{};
  library->bind("curl_global_init", api.globalInit);
  library->bind("curl_multi_init", api.multiInit);
  library->bind("curl_multi_cleanup", api.multiCleanup);
  library->bind("curl_multi_add_handle", api.multiAddHandle);
  library->bind("curl_multi_remove_handle", api.multiRemoveHandle);
  library->bind("curl_multi_perform", api.multiPerform);
  library->bind("curl_multi_info_read", api.multiInfoRead);
  library->bind("curl_multi_poll", api.multiPoll);
  library->bind("curl_easy_init", api.easyInit);
  library->bind("curl_easy_cleanup", api.easyCleanup);
  library->bind("curl_easy_setopt", api.easySetopt);
  library->bind("curl_easy_getinfo", api.easyGetinfo);
  library->bind("curl_easy_strerror", api.easyStrerror);
  library->bind("curl_easy_unescape", api.easyUnescape);
  library->bind("curl_free", api.free);
  // One check covers the binds above. It has to pass before globalInit or easyStrerror is called
  // through the table.
  if (Status s = library->bound(); !s) return makeError(s.error());
  if (const CURLcode code = api.globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
    return makeError(std::string("libcurl cannot start: ") + api.easyStrerror(code));
  return api;
}

}  // namespace

const Result<CurlApi>& curlApi() {
  // A failed load is stored like a successful one, so it is not tried again.
  static const Result<CurlApi> api = load();
  return api;
}

}  // namespace engine::detail
