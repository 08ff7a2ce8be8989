/*
 * Checks an address against a short list of schemes, remembers it and hands it to SDL. A refused
 * address leaves the remembered one unchanged.
 */
#include "engine/platform/open_url.h"

#include "engine/base/log.h"

#include <SDL.h>

#include <cstring>

namespace engine {
namespace {

std::string& last() {
  static std::string url;
  return url;
}

bool allowedScheme(const std::string& url) {
  // rfind with position 0 can match only at the very start, which makes this a prefix test.
  for (const char* scheme : {"https://", "http://", "mailto:"})
    if (url.rfind(scheme, 0) == 0) return true;
  return false;
}

// No browser is launched while SDL has no display or uses the offscreen driver.
bool hasDisplay() {
  // Null while SDL's video is not initialised.
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

}  // namespace

bool openURL(const std::string& url) {
  if (!allowedScheme(url)) {
    log::warn("not opening \"{}\": only http, https and mailto addresses open in the browser", url);
    return false;
  }
  log::info("opening {}", url);
  // Stored before the launch, so it is remembered in headless runs and when SDL fails to open it.
  last() = url;
  if (!hasDisplay()) return true;
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::warn("the browser did not open {}: {}", url, SDL_GetError());
    return false;
  }
  return true;
}

const std::string& lastOpenedURL() { return last(); }

}  // namespace engine
