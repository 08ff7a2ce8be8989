#pragma once
// The size of the screen (window drawable or headless target) in pixels, set by the frame
// loop. Screen positions have their origin at the bottom left. Kept in the engine context.

#include "engine/base/engine_context.h"

namespace engine {

namespace detail {
struct ScreenState {
  static constexpr ContextSlot kSlot = ContextSlot::Screen;
  int width = 1080, height = 1920;
};
}  // namespace detail

class Screen {
 public:
  static int width() { return s().width; }
  static int height() { return s().height; }
  static void setSize(int w, int h) {
    s().width = w;
    s().height = h;
  }

 private:
  static detail::ScreenState& s() { return EngineContext::current().state<detail::ScreenState>(); }
};

}  // namespace engine
