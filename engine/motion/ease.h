#pragma once
// Easing curves: the standard Penner formulas mapping progress t in [0, 1] to an eased
// progress. Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1; Back overshoots
// (by 1.70158) and may leave [0, 1] in between.

#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// t is clamped to [0, 1].
float evaluateEase(Ease ease, float t);
// The curve's name as written above ("OutCubic").
std::string_view easeName(Ease ease);

}  // namespace engine
