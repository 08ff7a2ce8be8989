#pragma once
// A switchable Redraw::Animating token for components that animate only at times (a fading
// tint, a scroll view in motion, a blinking caret): while it is on, the frame loop draws every
// frame. A copy starts off, so instantiating a moving widget does not keep the loop busy.

#include "engine/base/redraw.h"

#include <optional>

namespace engine::detail {

class AnimatingFlag {
 public:
  AnimatingFlag() = default;
  AnimatingFlag(const AnimatingFlag&) {}
  AnimatingFlag& operator=(const AnimatingFlag&) { return *this; }

  void set(bool on) {
    if (on && !token_) token_.emplace();
    else if (!on) token_.reset();
  }
  bool on() const { return token_.has_value(); }

 private:
  std::optional<Redraw::Animating> token_;
};

}  // namespace engine::detail
