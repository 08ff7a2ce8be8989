#pragma once
// What a window's GLX drawable can do beyond a plain swap: tell how old its back buffer's
// pixels are (GLX_EXT_buffer_age) or copy a part of the back buffer to the screen
// (GLX_MESA_copy_sub_buffer). Looked up through SDL, so the program links no GL or X library;
// X11's headers stay inside glx_surface.cpp (their macros clash with engine names).

#include <memory>

struct SDL_Window;

namespace engine::detail {

class GlxSurface {
 public:
  // None when the window's current context is not GLX (EGL, other video drivers) or when
  // the drawable offers neither extension.
  static std::unique_ptr<GlxSurface> find(SDL_Window* window);
  ~GlxSurface();
  GlxSurface(const GlxSurface&) = delete;
  GlxSurface& operator=(const GlxSurface&) = delete;

  bool knowsBufferAge() const;
  bool copiesParts() const;
  // Frames since the back buffer was drawn (0: its pixels are unknown).
  int bufferAge() const;
  // Copies the part (drawable pixels, origin at the bottom left) of the back buffer to the
  // screen; the back buffer keeps its pixels.
  void copyPart(int x, int y, int width, int height) const;

 private:
  struct Impl;
  explicit GlxSurface(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::detail
