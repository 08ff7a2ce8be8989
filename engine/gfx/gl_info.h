#pragma once
// What the current GL context is: whether it is a version the renderer can draw with, and a
// line naming it for the log.

#include <string>

namespace engine {

// True when the current context really is OpenGL 3.3 or later (desktop) or OpenGL ES 3.0 or
// later (gles): some drivers hand out an older one than was asked for. Window::create takes
// it as WindowOptions::contextSuffices.
bool glContextSuffices(bool gles);

// "renderer, version, GLSL version" of the current context.
std::string glDescription();

}  // namespace engine
