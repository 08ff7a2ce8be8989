#pragma once
// A shared library opened while the program runs rather than at its start: what the first
// frame never calls (downloads, decoding pictures other than PNG) need not be loaded, bound
// and relocated before it.

#include "engine/base/result.h"

#include <string>

namespace engine {

class SharedLibrary {
 public:
  // Opens the library by its file name (for example "libcurl.so.4") and binds its symbols
  // now, so that a broken one fails here and not in the middle of a call. The library stays
  // loaded for the rest of the run.
  static Result<SharedLibrary> open(const std::string& fileName);

  // Points `into` at the named function (nullptr when the library has none).
  template <typename Function>
  void bind(const char* name, Function*& into) {
    void* found = symbol(name);
    into = reinterpret_cast<Function*>(found);
    if (!found && missing_.empty()) missing_ = name;
  }
  // Whether every bind() found its function; otherwise the first one missing.
  Status bound() const;

 private:
  SharedLibrary(void* handle, std::string fileName) : handle_(handle), fileName_(std::move(fileName)) {}
  void* symbol(const char* name) const;

  void* handle_ = nullptr;
  std::string fileName_;
  std::string missing_;
};

}  // namespace engine
