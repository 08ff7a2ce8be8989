#pragma once
// The "something changed" flag of the frame loop: a still scene is not drawn again. Every
// setter that changes what is on screen calls Redraw::request(); animation that changes
// things every frame (routines, tweens, particles, shader time) holds an Animating token.

namespace engine {

class Redraw {
 public:
  static void request() { requested_ = true; }
  static bool requested() { return requested_ || animating_ > 0; }
  static void clear() { requested_ = false; }

  // While at least one token lives, every frame is drawn.
  class Animating {
   public:
    Animating() { ++animating_; }
    ~Animating() { --animating_; }
    Animating(const Animating&) { ++animating_; }
    Animating& operator=(const Animating&) = default;
  };
  static int animatingCount() { return animating_; }

 private:
  static inline bool requested_ = true;
  static inline int animating_ = 0;
};

}  // namespace engine
