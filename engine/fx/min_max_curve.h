#pragma once
// A particle setting that is a constant, a random value between two constants, a curve, or
// a random value between two curves. Curves are scaled by curveMultiplier. "Random between"
// takes a lerp factor in [0, 1] that the caller draws (per particle, so that a particle
// keeps its own value over its life).

#include "engine/fx/animation_curve.h"

namespace engine {

struct MinMaxCurve {
  enum class Mode { Constant, TwoConstants, Curve, TwoCurves };

  MinMaxCurve(float constant = 0) : mode(Mode::Constant), constantMin(constant), constantMax(constant) {}
  MinMaxCurve(float min, float max) : mode(Mode::TwoConstants), constantMin(min), constantMax(max) {}
  MinMaxCurve(float multiplier, AnimationCurve curve)
      : mode(Mode::Curve), curveMax(std::move(curve)), curveMultiplier(multiplier) {}
  MinMaxCurve(float multiplier, AnimationCurve min, AnimationCurve max)
      : mode(Mode::TwoCurves), curveMin(std::move(min)), curveMax(std::move(max)), curveMultiplier(multiplier) {}

  // `time` is where on the curves to read (0 to 1); `lerp` picks between the two bounds.
  float evaluate(float time, float lerp) const;
  // The constant of a constant setting (the upper bound of two constants).
  float constant() const { return constantMax; }

  Mode mode;
  float constantMin = 0, constantMax = 0;
  AnimationCurve curveMin, curveMax;
  float curveMultiplier = 1;
};

}  // namespace engine
