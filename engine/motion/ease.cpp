/*
 * Turns linear progress into eased progress and gives each curve a printable name. evaluateEase
 * settles both ends first and then picks one formula by enum value, with u = 1 - t serving the
 * curves that decelerate. The power and bounce families share helpers, so a change in a helper
 * shows in several curves. Nothing is stored between calls.
 */
#include "engine/motion/ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal width factor, each shifted to its own low point. Because n equals d * d,
// neighbouring arcs meet at 1: at t = 1/d the first gives n / (d * d) = 1, and the second gives
// 0.25 + 0.75 = 1. Changing one constant alone makes the curve jump.
float outBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In-out form of a power curve: the in curve on the first half, mirrored on the second.
float inOutPower(float t, int power) {
  // With power 2, t = 0.25 gives 2 * 0.0625 = 0.125, and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
  if (t < 0.5f) return std::pow(2.0f, static_cast<float>(power - 1)) * std::pow(t, static_cast<float>(power));
  return 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(power)) / 2.0f;
}

}  // namespace

float evaluateEase(Ease ease, float t) {
  // The ends are exact for every curve; the formulas only see the open interval.
  if (!(t > 0.0f)) return 0.0f;
  // A NaN t never gets here: the negated test above sends it to 0.
  if (t >= 1.0f) return 1.0f;
  const float u = 1.0f - t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - u * u;
    case Ease::InOutQuad: return inOutPower(t, 2);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - u * u * u;
    case Ease::InOutCubic: return inOutPower(t, 3);
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.0f - u * u * u * u;
    case Ease::InOutQuart: return inOutPower(t, 4);
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1.0f - u * u * u * u * u;
    case Ease::InOutQuint: return inOutPower(t, 5);
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    // Near t = 0 this tends to 2^-10, about 0.001, so the exact 0 comes from the early return.
    case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InBack: {
      constexpr float c1 = kBackOvershoot, c3 = c1 + 1.0f;
      return c3 * t * t * t - c1 * t * t;
    }
    case Ease::OutBack: {
      constexpr float c1 = kBackOvershoot, c3 = c1 + 1.0f;
      const float v = t - 1.0f;
      return 1.0f + c3 * v * v * v + c1 * v * v;
    }
    case Ease::InOutBack: {
      constexpr float c2 = kBackOvershoot * 1.525f;
      if (t < 0.5f) {
        const float v = 2.0f * t;
        return v * v * ((c2 + 1.0f) * v - c2) / 2.0f;
      }
      // v runs from -1 to 0 here, and both halves give 0.5 at the midpoint.
      const float v = 2.0f * t - 2.0f;
      return (v * v * ((c2 + 1.0f) * v + c2) + 2.0f) / 2.0f;
    }
    case Ease::InBounce: return 1.0f - outBounce(u);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value that matches no enumerator, which then behaves as Linear.
  return t;
}

std::string_view easeName(Ease ease) {
  // Indexed by the enum's value, so the order must match Ease; a missing name would leave an empty
  // entry at the end.
  static constexpr std::string_view kNames[kEaseCount] = {
      "Linear",
      "InQuad", "OutQuad", "InOutQuad",
      "InCubic", "OutCubic", "InOutCubic",
      "InQuart", "OutQuart", "InOutQuart",
      "InQuint", "OutQuint", "InOutQuint",
      "InSine", "OutSine", "InOutSine",
      "InExpo", "OutExpo", "InOutExpo",
      "InBack", "OutBack", "InOutBack",
      "InBounce", "OutBounce", "InOutBounce",
  };
  const int index = static_cast<int>(ease);
  return index >= 0 && index < kEaseCount ? kNames[index] : std::string_view("Unknown");
}

}  // namespace engine
