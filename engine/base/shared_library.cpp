/*
 * Wraps dlopen and dlsym. After open(), the header's bind() looks functions up through symbol()
 * and notes the first one missing, which bound() then turns into an error.
 */
#include "engine/base/shared_library.h"

#include <dlfcn.h>

namespace engine {

Result<SharedLibrary> SharedLibrary::open(const std::string& fileName) {
  void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror() may return null, which must not be appended to a string.
    const char* why = dlerror();
    return makeError("cannot load " + fileName + ": " + (why ? why : "no reason given"));
  }
  return SharedLibrary(handle, fileName);
}

void* SharedLibrary::symbol(const char* name) const { return dlsym(handle_, name); }

Status SharedLibrary::bound() const {
  if (missing_.empty()) return {};
  return makeError(fileName_ + " has no function " + missing_);
}

}  // namespace engine
