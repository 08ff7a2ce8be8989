#pragma once
// The "something changed" flag of the frame loop: a still scene is not drawn again. Every
// setter that changes what is on screen calls Redraw::request(); animation that changes
// things every frame (routines, tweens, particles, shader time) holds an Animating token.
// The flag and the token count live in the engine context.

#include "engine/base/engine_context.h"

namespace engine {

class Redraw {
 public:
  static void request() { EngineContext::current().redrawRequested() = true; }
  static bool requested() {
    EngineContext& c = EngineContext::current();
    return c.redrawRequested() || c.animatingCount() > 0;
  }
  static void clear() { EngineContext::current().redrawRequested() = false; }

  // While at least one token lives, every frame is drawn.
  class Animating {
   public:
    Animating() { ++EngineContext::current().animatingCount(); }
    ~Animating() { --EngineContext::current().animatingCount(); }
    Animating(const Animating&) { ++EngineContext::current().animatingCount(); }
    Animating& operator=(const Animating&) = default;
  };
  static int animatingCount() { return EngineContext::current().animatingCount(); }
};

}  // namespace engine
