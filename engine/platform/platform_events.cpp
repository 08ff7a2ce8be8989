/*
 * Drains SDL's event queue and sends each event where it belongs: pointer, wheel and text events
 * to Input, dropped paths to DroppedFiles, and life-cycle changes to the caller's callback. Input
 * only queues what it gets here, so the effect shows after its next beginFrame(). Between polls
 * the object remembers which finger holds which pointer id and whether the app is paused.
 */
#include "engine/platform/platform_events.h"

#include "engine/base/math.h"
#include "engine/base/redraw.h"
#include "engine/platform/dropped_files.h"
#include "engine/platform/input.h"
#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

// Wraps SDL's event so that the header can declare handle() without including SDL.
struct PlatformEvents::Event {
  SDL_Event sdl;
};

namespace {

// Window coordinates (top-left origin, points) to screen pixels (bottom-left origin).
Vec2 toScreen(const Window& window, float x, float y) {
  // The divisor is at least 1, so a window of zero size causes no division by zero. With an
  // 800x600 window and a 1600x1200 drawable, the point (100, 50) becomes (200, 1200 - 100) = (200,
  // 1100).
  const float sx = static_cast<float>(window.drawableWidth()) / static_cast<float>(std::max(1, window.width()));
  const float sy = static_cast<float>(window.drawableHeight()) / static_cast<float>(std::max(1, window.height()));
  return {x * sx, static_cast<float>(window.drawableHeight()) - y * sy};
}

}  // namespace

void PlatformEvents::poll(const std::function<void(AppEvent)>& onAppEvent) {
  Event event;
  while (SDL_PollEvent(&event.sdl)) handle(event, onAppEvent);
}

// With a null event pointer SDL leaves the event in its queue, where the next poll() finds it.
void PlatformEvents::wait(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

// Looks for the finger's own slot, then the lowest free one, then adds a slot. If fingers A and B
// hold 0 and 1 and A lifts, a new finger gets 0 while B keeps 1.
int PlatformEvents::fingerPointer(std::int64_t finger, bool allocate) {
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == finger) return static_cast<int>(i);
  if (!allocate) return -1;
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (!fingers_[i]) {
      fingers_[i] = finger;
      return static_cast<int>(i);
    }
  fingers_.push_back(finger);
  return static_cast<int>(fingers_.size() - 1);
}

void PlatformEvents::setPaused(bool paused, const std::function<void(AppEvent)>& onAppEvent) {
  // Several SDL events can report the same change, so only a real switch is passed on.
  if (paused_ == paused) return;
  paused_ = paused;
  onAppEvent(paused ? AppEvent::Pause : AppEvent::Resume);
}

void PlatformEvents::handle(const Event& event, const std::function<void(AppEvent)>& onAppEvent) {
  const SDL_Event& e = event.sdl;
  switch (e.type) {
    case SDL_QUIT: onAppEvent(AppEvent::Quit); break;
    case SDL_DROPFILE:
      if (e.drop.file) {
        DroppedFiles::push(e.drop.file);
        // The receiver of a drop event owns the path; push() has already taken its own copy as a
        // std::string.
        SDL_free(e.drop.file);
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND: setPaused(true, onAppEvent); break;
    case SDL_APP_DIDENTERFOREGROUND: setPaused(false, onAppEvent); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        setPaused(true, onAppEvent);
      else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
        setPaused(false, onAppEvent);
      // A separate switch because shown and restored count twice: first as Resume above, then as
      // Exposed here.
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: onAppEvent(AppEvent::Exposed); break;
        default: break;
      }
      Redraw::request();
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report touches as mouse events. Those are skipped, since the finger events
      // below already deliver them.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Input::pointerDown(0, toScreen(window_, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Input::pointerUp(0, toScreen(window_, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        Input::pointerMove(0, toScreen(window_, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEWHEEL: Input::scroll(e.wheel.preciseY); break;
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_KEYDOWN: Input::feedTextEvent(e); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so they are scaled to window
      // coordinates before the conversion.
      const Vec2 p = toScreen(window_, e.tfinger.x * static_cast<float>(window_.width()),
                              e.tfinger.y * static_cast<float>(window_.height()));
      // Only a finger going down may claim an id; motion or lifting of an unknown finger yields -1
      // and is dropped.
      const int id = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (e.type == SDL_FINGERDOWN) {
        Input::pointerDown(id, p);
      } else if (e.type == SDL_FINGERMOTION) {
        Input::pointerMove(id, p);
      } else {
        Input::pointerUp(id, p);
        // The slot is emptied rather than erased, because erasing would shift the ids of fingers
        // still down.
        fingers_[static_cast<std::size_t>(id)].reset();
      }
      break;
    }
    default: break;
  }
}

}  // namespace engine
