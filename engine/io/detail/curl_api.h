#pragma once
// libcurl's functions, loaded with the first web request: the library and the two dozen it
// brings (TLS, Kerberos, LDAP, SSH ...) stay out of the program's start-up.

#include "engine/base/result.h"

#include <curl/curl.h>

namespace engine::detail {

struct CurlApi {
  decltype(&::curl_global_init) globalInit;
  decltype(&::curl_multi_init) multiInit;
  decltype(&::curl_multi_cleanup) multiCleanup;
  decltype(&::curl_multi_add_handle) multiAddHandle;
  decltype(&::curl_multi_remove_handle) multiRemoveHandle;
  decltype(&::curl_multi_perform) multiPerform;
  decltype(&::curl_multi_info_read) multiInfoRead;
  decltype(&::curl_multi_poll) multiPoll;
  decltype(&::curl_easy_init) easyInit;
  decltype(&::curl_easy_cleanup) easyCleanup;
  decltype(&::curl_easy_setopt) easySetopt;
  decltype(&::curl_easy_getinfo) easyGetinfo;
  decltype(&::curl_easy_strerror) easyStrerror;
  decltype(&::curl_easy_unescape) easyUnescape;
  decltype(&::curl_free) free;
};

// Loads libcurl once (thread-safe) and initialises it; every later call returns the same
// functions, or the same reason why they are not there.
const Result<CurlApi>& curlApi();

}  // namespace engine::detail
