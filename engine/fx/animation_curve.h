#pragma once
// A curve of values over time through keys with tangents (cubic Hermite between keys), as
// the particle modules use for values that change over a particle's life or over the
// system's duration. Times outside the keys read the first or last key's value.

#include <vector>

namespace engine {

class AnimationCurve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
  };

  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time.
  explicit AnimationCurve(std::vector<Key> keys);

  // A straight line through two points (outside them the end values hold).
  static AnimationCurve linear(float time0, float value0, float time1, float value1);
  static AnimationCurve constant(float value);

  void addKey(Key key);
  const std::vector<Key>& keys() const { return keys_; }
  // 0 for a curve without keys.
  float evaluate(float time) const;

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
