/*
 * Reduces a setting to one number according to its mode.
 */
#include "engine/fx/min_max_curve.h"

namespace engine {

float MinMaxCurve::evaluate(float time, float lerp) const {
  switch (mode) {
    case Mode::Constant: return constantMax;
    case Mode::TwoConstants: return constantMin + (constantMax - constantMin) * lerp;
    case Mode::Curve: return curveMultiplier * curveMax.evaluate(time);
    case Mode::TwoCurves: {
      const float a = curveMin.evaluate(time), b = curveMax.evaluate(time);
      // With curve values 1 and 3, lerp 0.25 and multiplier 2 this gives 2 * 1.5 = 3.
      return curveMultiplier * (a + (b - a) * lerp);
    }
  }
  return constantMax;
}

}  // namespace engine
