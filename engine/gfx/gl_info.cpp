/*
 * Checks the current GL context's kind and version and describes it from the driver's strings.
 */
#include "engine/gfx/gl_info.h"

#include <epoxy/gl.h>

namespace engine {
namespace {

std::string glString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "?";
}

}  // namespace

bool glContextSuffices(bool gles) {
  const int version = epoxy_gl_version();
  // epoxy gives 10 * major + minor, so 3.3 is 33.
  return gles ? !epoxy_is_desktop_gl() && version >= 30 : epoxy_is_desktop_gl() && version >= 33;
}

std::string glDescription() {
  return glString(GL_RENDERER) + ", " + glString(GL_VERSION) + ", GLSL " + glString(GL_SHADING_LANGUAGE_VERSION);
}

}  // namespace engine
