/*
 * Ends the process through _exit after flushing by hand, or hands the status back in sanitizer
 * builds, a choice fixed at compile time.
 */
#include "engine/app/process_end.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <iostream>

#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define VELLORY_KEEPS_TEAR_DOWN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELLORY_KEEPS_TEAR_DOWN 1
#endif

namespace engine {

bool endProcessSkipsTearDown() {
#ifdef VELLORY_KEEPS_TEAR_DOWN
  return false;
#else
  return true;
#endif
}

int endProcess(int status) {
  if (!endProcessSkipsTearDown()) return status;
  // _exit runs no exit handlers and flushes no stdio buffers, so output still buffered after these
  // lines would be lost.
  spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& logger) { logger->flush(); });
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);  // every C stream, the log file's among them
  ::_exit(status);
}

}  // namespace engine
