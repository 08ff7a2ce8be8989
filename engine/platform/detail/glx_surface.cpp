/*
 * Finds out what the current GLX context offers for a window and calls it through pointers
 * obtained from SDL. find() is the only way to get an object: it checks that the window is on X11
 * and current, then keeps the display, the drawable and one pointer per extension. A null pointer
 * means the extension is absent, and the other methods test for it. Without X11 in SDL, find()
 * returns null.
 */
#include "engine/platform/detail/glx_surface.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace engine::detail {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// From GLX_EXT_buffer_age; declared here so that no GLX header is needed.
constexpr int kBackBufferAge = 0x20F4;

using QueryExtensionsString = const char* (*)(Display*, int);
using GetCurrentContext = void* (*)();
using GetCurrentDrawable = XID (*)();
using QueryDrawable = void (*)(Display*, XID, int, unsigned int*);
using CopySubBuffer = void (*)(Display*, XID, int, int, int, int);

template <typename F>
F lookUp(const char* name) {
  return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// Whole names only: one extension's name may begin another's.
bool listed(const char* extensions, const char* name) {
  const std::size_t length = std::strlen(name);
  // A null list ends the loop at once. In "GLX_EXT_buffer_age2 GLX_EXT_buffer_age" the first hit
  // is followed by '2' and fails, so the search goes on behind it and accepts the second.
  for (const char* p = extensions; p && (p = std::strstr(p, name)) != nullptr; p += length) {
    const bool starts = p == extensions || p[-1] == ' ';
    const bool ends = p[length] == ' ' || p[length] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

struct GlxSurface::Impl {
  Display* display = nullptr;
  XID drawable = 0;
  QueryDrawable queryDrawable = nullptr;
  CopySubBuffer copySubBuffer = nullptr;
};

std::unique_ptr<GlxSurface> GlxSurface::find(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version to learn which struct layout the caller was built with, so it must be
  // set before the query.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  const auto currentContext = lookUp<GetCurrentContext>("glXGetCurrentContext");
  const auto currentDrawable = lookUp<GetCurrentDrawable>("glXGetCurrentDrawable");
  const auto extensionsOf = lookUp<QueryExtensionsString>("glXQueryExtensionsString");
  // SDL may have made an EGL context on X11; GLX calls would not concern it.
  if (!currentContext || !currentDrawable || !extensionsOf || !currentContext()) return nullptr;
  // The context may be current on another window, whose drawable these calls must not be mixed up
  // with.
  if (currentDrawable() != info.info.x11.window) return nullptr;

  auto impl = std::make_unique<Impl>();
  impl->display = info.info.x11.display;
  impl->drawable = info.info.x11.window;
  const char* extensions = extensionsOf(impl->display, DefaultScreen(impl->display));
  // The list is asked first because GLX may return a non-null pointer even for a function it does
  // not support.
  if (listed(extensions, "GLX_EXT_buffer_age")) impl->queryDrawable = lookUp<QueryDrawable>("glXQueryDrawable");
  if (listed(extensions, "GLX_MESA_copy_sub_buffer"))
    impl->copySubBuffer = lookUp<CopySubBuffer>("glXCopySubBufferMESA");
  if (!impl->queryDrawable && !impl->copySubBuffer) return nullptr;
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<GlxSurface>(new GlxSurface(std::move(impl)));
}

bool GlxSurface::knowsBufferAge() const { return impl_->queryDrawable != nullptr; }

bool GlxSurface::copiesParts() const { return impl_->copySubBuffer != nullptr; }

int GlxSurface::bufferAge() const {
  if (!impl_->queryDrawable) return 0;
  // Stays 0, meaning unknown, if the query writes nothing.
  unsigned int age = 0;
  impl_->queryDrawable(impl_->display, impl_->drawable, kBackBufferAge, &age);
  return static_cast<int>(age);
}

void GlxSurface::copyPart(int x, int y, int width, int height) const {
  if (impl_->copySubBuffer && width > 0 && height > 0)
    impl_->copySubBuffer(impl_->display, impl_->drawable, x, y, width, height);
}

#else  // no X11 in this SDL: plain swaps only

// Empty, but it must be a complete type for the unique_ptr's destructor below.
struct GlxSurface::Impl {};

std::unique_ptr<GlxSurface> GlxSurface::find(SDL_Window*) { return nullptr; }
bool GlxSurface::knowsBufferAge() const { return false; }
bool GlxSurface::copiesParts() const { return false; }
int GlxSurface::bufferAge() const { return 0; }
void GlxSurface::copyPart(int, int, int, int) const {}

#endif

GlxSurface::GlxSurface(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
GlxSurface::~GlxSurface() = default;

}  // namespace engine::detail
