#pragma once
// The application window and its GL context (SDL2). OpenGL 3.3 core is tried first, then
// OpenGL ES 3.0; either way with an 8-bit stencil buffer and double buffering. A headless
// window is hidden, uses SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise (an
// EGL context on Mesa's software renderer, no display needed) and has exactly the
// requested number of drawable pixels.

#include "engine/base/result.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

namespace detail {
class GlxSurface;
}

// Which GL flavours the window may create.
enum class GlProfile {
  Auto,  // OpenGL 3.3 core, falling back to OpenGL ES 3.0
  Gles,  // OpenGL ES 3.0 only, as on the web and on phones
};

struct WindowOptions {
  int width = 540, height = 960;  // window size; portrait by default
  std::string title;  // empty: the program's name (AppIdentity)
  bool headless = false;
  bool resizable = true;
  GlProfile profile = GlProfile::Auto;
  // Checks a new context before the window keeps it (engine/gfx's glContextSuffices); one
  // that fails makes way for the next flavour. None: every context SDL creates is kept.
  bool (*contextSuffices)(bool gles) = nullptr;
};

class Window {
 public:
  // Starts SDL's video and events (reference counted: each window holds them until it is
  // destroyed), opens the window and makes its context current.
  static Result<std::unique_ptr<Window>> create(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Shows the frame drawn into the default framebuffer.
  void swap();
  // How many frames ago the back buffer's pixels were drawn, so that a frame need only
  // repair what changed since: 1 when the window shows parts of a back buffer it keeps
  // (GLX_MESA_copy_sub_buffer) or draws into a buffer no swap replaces (headless on SDL's
  // offscreen driver: an EGL pbuffer), the driver's answer with GLX_EXT_buffer_age (0:
  // unknown pixels), -1 when nothing is known (other drivers, or <PREFIX>_PRESENT=swap in
  // the environment): then frames are drawn elsewhere and copied whole.
  int backBufferAge() const;
  // Shows the frame: only the given part of the back buffer (drawable pixels, origin at the
  // bottom left) when the window shows parts, else the whole buffer as swap() does.
  void present(int x, int y, int width, int height);
  // Makes this window's context the current one (for programs with more than one window).
  void makeCurrent();

  // Window size in screen coordinates; drawable size in pixels (larger on high-DPI screens).
  int width() const;
  int height() const;
  int drawableWidth() const;
  int drawableHeight() const;

  SDL_Window* sdl() const { return window_; }
  bool isGles() const { return gles_; }
  bool isHeadless() const { return headless_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  bool headless_ = false;
  std::unique_ptr<detail::GlxSurface> surface_;
  bool pbuffer_ = false;         // headless: the drawable is a pbuffer, kept across swaps
  bool backBufferKept_ = false;  // the back buffer holds the last frame shown
};

}  // namespace engine
