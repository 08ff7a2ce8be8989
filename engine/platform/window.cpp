/*
 * Opens an SDL window with a GL context and settles how its frames reach the screen.
 * Window::create tries the allowed GL flavours in turn, then sets surface_ or pbuffer_, or
 * neither, and these stay fixed afterwards. swap, present and backBufferAge choose their path from
 * those two, while backBufferKept_ records whether the last frame shown is still in the back
 * buffer. A caller asks for the age before drawing, to learn how much must be redrawn, and calls
 * present afterwards.
 */
#include "engine/platform/window.h"

#include "engine/base/app_identity.h"
#include "engine/base/log.h"
#include "engine/platform/detail/glx_surface.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace engine {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

struct ContextKind {
  bool gles;
  int major, minor;
  const char* label;
};

// SDL keeps these attributes globally and reads them when a window and context are created, so
// this must run before SDL_CreateWindow. The reset clears what an earlier attempt left: otherwise
// the forward-compatible flag of the core attempt would carry over to the ES one.
void setAttributes(const ContextKind& kind) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      kind.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
  if (!kind.gles) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

Result<std::unique_ptr<Window>> Window::create(const WindowOptions& options) {
  if (options.width <= 0 || options.height <= 0) {
    return makeError("a window needs a positive size; " + std::to_string(options.width) + " x " +
                     std::to_string(options.height) + " was asked for");
  }
  // Only takes effect while SDL's video is not running yet; an explicit choice wins.
  if (options.headless && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    return makeError(std::string("cannot start SDL video: ") + SDL_GetError());
  }

  // Plain new, since the constructor is private and std::make_unique can't reach it.
  std::unique_ptr<Window> window(new Window);
  window->headless_ = options.headless;
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.headless) {
    // Without high-DPI scaling a headless drawable has exactly the requested pixels.
    flags |= SDL_WINDOW_HIDDEN;
  } else {
    flags |= SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  }

  const ContextKind core{false, 3, 3, "OpenGL 3.3 core"};
  const ContextKind es{true, 3, 0, "OpenGL ES 3.0"};
  // In order of preference; the loop below stops at the first flavour that works.
  std::vector<ContextKind> kinds;
  if (options.profile == GlProfile::Auto) kinds.push_back(core);
  kinds.push_back(es);

  const std::string title = options.title.empty() ? AppIdentity::current().name : options.title;
  std::string failures;
  // Each flavour gets a window of its own, because the pixel format is chosen from the attributes
  // when the window is created.
  for (const ContextKind& kind : kinds) {
    setAttributes(kind);
    SDL_Window* sdlWindow =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (!sdlWindow) {
      failures += std::string(failures.empty() ? "" : "; ") + kind.label + ": " + SDL_GetError();
      continue;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    // The context is made current before contextSuffices runs, so that the check can query GL.
    if (context && SDL_GL_MakeCurrent(sdlWindow, context) == 0 &&
        (!options.contextSuffices || options.contextSuffices(kind.gles))) {
      window->window_ = sdlWindow;
      window->context_ = context;
      window->gles_ = kind.gles;
      break;
    }
    // SDL's error text is copied before the cleanup calls below, which could replace it.
    failures += std::string(failures.empty() ? "" : "; ") + kind.label + ": " +
                (context ? "the driver offers an older version" : SDL_GetError());
    if (context) SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(sdlWindow);
  }
  if (!window->window_) {
    SDL_QuitSubSystem(kSubsystems);
    return makeError("cannot create an OpenGL 3.3 or OpenGL ES 3.0 context (" + failures + ")");
  }

  // The value "swap" leaves both surface_ and pbuffer_ unset, so backBufferAge returns -1 and
  // present always swaps.
  const char* present = std::getenv(AppIdentity::current().variable("PRESENT").c_str());
  const bool partial = !present || std::string_view(present) != "swap";
  if (options.headless) {
    // No waiting for a display's refresh, as nobody watches a hidden window.
    SDL_GL_SetSwapInterval(0);
    // A driver that scales anyway gets the window resized until the pixels match.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window->window_, &w, &h);
    if ((w != options.width || h != options.height) && w > 0 && h > 0) {
      // If 540 pixels were asked for and the drawable has 1080, the new width is 540 * 540 / 1080
      // = 270, which at that scale of two gives 540 pixels. The product is taken in long long so
      // that large sizes can't overflow int.
      SDL_SetWindowSize(window->window_,
                        static_cast<int>(static_cast<long long>(options.width) * options.width / w),
                        static_cast<int>(static_cast<long long>(options.height) * options.height / h));
    }
    // SDL's offscreen driver draws into an EGL pbuffer, which a swap leaves as it is.
    const char* driver = SDL_GetCurrentVideoDriver();
    window->pbuffer_ = partial && driver && std::string_view(driver) == "offscreen";
  } else {
    // An interval of -1 asks for adaptive sync, where a late frame is shown at once instead of
    // waiting for the next refresh.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);  // no adaptive sync: plain vertical sync
    if (partial) window->surface_ = detail::GlxSurface::find(window->window_);
    if (window->surface_) {
      log::info("frames are shown {}", window->surface_->knowsBufferAge() ? "by swaps that tell the back buffer's age"
                                                                          : "in parts, from a back buffer kept");
    }
  }
  return window;
}

// The context goes before the window it was created for.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(kSubsystems);
}

// After an ordinary swap the back buffer's contents are undefined, so only a pbuffer counts as
// kept.
void Window::swap() {
  SDL_GL_SwapWindow(window_);
  backBufferKept_ = pbuffer_;
}

// Buffer age wins where both are offered: a swap is the driver's own fast way to the screen.
int Window::backBufferAge() const {
  // Before the first frame is shown backBufferKept_ is false, so the second case answers 0 and the
  // caller must draw everything; from then on it answers 1.
  if (surface_ && surface_->knowsBufferAge()) return surface_->bufferAge();
  if (surface_ || pbuffer_) return backBufferKept_ ? 1 : 0;
  return -1;
}

// The rectangle matters only for a surface that copies parts. On the other paths the whole buffer
// is shown, so all of it must hold valid pixels.
void Window::present(int x, int y, int width, int height) {
  if (!surface_ || surface_->knowsBufferAge()) {
    swap();
    return;
  }
  surface_->copyPart(x, y, width, height);
  // Copying leaves the back buffer intact, so the next frame can build on it.
  backBufferKept_ = true;
}

void Window::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

int Window::width() const {
  int w = 0;
  SDL_GetWindowSize(window_, &w, nullptr);
  return w;
}

int Window::height() const {
  int h = 0;
  SDL_GetWindowSize(window_, nullptr, &h);
  return h;
}

// Asked of SDL on each call, so a resize shows up at once. A 540-wide window on a screen with
// scale two reports 1080 here.
int Window::drawableWidth() const {
  int w = 0;
  SDL_GL_GetDrawableSize(window_, &w, nullptr);
  return w;
}

int Window::drawableHeight() const {
  int h = 0;
  SDL_GL_GetDrawableSize(window_, nullptr, &h);
  return h;
}

}  // namespace engine
