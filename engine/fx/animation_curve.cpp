/*
 * Evaluates a piecewise cubic over keys sorted by time. The constructor and addKey() both keep
 * that order, which the binary search in evaluate() depends on.
 */
#include "engine/fx/animation_curve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(float time0, float value0, float time1, float value1) {
  const float span = time1 - time0;
  // With both tangents equal to the slope, the cubic becomes a straight line: (0, 1) to (2, 5)
  // gives slope 2. Equal times get slope 0 instead of a division by zero.
  const float slope = span != 0 ? (value1 - value0) / span : 0;
  return AnimationCurve({{time0, value0, slope, slope}, {time1, value1, slope, slope}});
}

AnimationCurve AnimationCurve::constant(float value) { return AnimationCurve({{0, value, 0, 0}}); }

void AnimationCurve::addKey(Key key) {
  // The new key goes after those with the same time, matching the stable sort.
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                   [](float t, const Key& k) { return t < k.time; });
  keys_.insert(at, key);
}

float AnimationCurve::evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Key& k) { return t < k.time; });
  const Key& a = *(next - 1);
  const Key& b = *next;
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per unit of time, so span scales them to s, which runs from 0 to 1. At s =
  // 0.5 the four weights are 0.5, 0.125, 0.5 and -0.125.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
         (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

}  // namespace engine
