#pragma once
// How a tween reads and writes its value: a getter/setter pair and the start and end values
// of one of the tweenable types. Not for use outside engine/motion.

#include "engine/base/math.h"

#include <concepts>
#include <type_traits>
#include <utility>

namespace engine {

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
                     std::same_as<T, Vec4> || std::same_as<T, Color>;

namespace detail {

// Interpolation without clamping, so that overshooting curves (Back) overshoot the value.
template <class T>
T lerpUnclamped(const T& a, const T& b, float t) {
  return a + (b - a) * t;
}
inline Color lerpUnclamped(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

class TweenChannel {
 public:
  virtual ~TweenChannel() = default;
  // Reads the start value from the getter.
  virtual void captureStart() = 0;
  // Writes start + (end - start) * progress.
  virtual void apply(float progress) = 0;
  // Write exactly the start or the end value.
  virtual void applyStart() = 0;
  virtual void applyEnd() = 0;
};

template <TweenValue T, class Getter, class Setter>
class TypedTweenChannel final : public TweenChannel {
 public:
  TypedTweenChannel(Getter getter, Setter setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
  void captureStart() override { start_ = static_cast<T>(getter_()); }
  void apply(float progress) override { setter_(lerpUnclamped(start_, end_, progress)); }
  void applyStart() override { setter_(start_); }
  void applyEnd() override { setter_(end_); }

 private:
  Getter getter_;
  Setter setter_;
  T start_{};
  T end_;
};

}  // namespace detail
}  // namespace engine
