// Curves and gradients of the particle settings.

#include "engine/fx/animation_curve.h"
#include "engine/fx/gradient.h"
#include "engine/fx/min_max_curve.h"
#include "engine/fx/min_max_gradient.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimationCurveTest, HermiteBetweenKeysHoldsOutsideThem) {
  const AnimationCurve line = AnimationCurve::linear(0, 2, 1, 4);
  // Over a two-second span, time 0.5 is s = 0.25, and 3s² - 2s³ = 0.1875 - 0.03125 = 0.15625. Time
  // must be scaled by the key distance first.
  const AnimationCurve ease({{0, 0, 0, 0}, {2, 1, 0, 0}});  // flat tangents: smoothstep
  struct Case {
    const AnimationCurve* curve;
    float time, expected;
  };
  for (const Case& c : {Case{&line, -1, 2}, {&line, 0.25f, 2.5f}, {&line, 0.5f, 3}, {&line, 3, 4},
                        {&ease, 0.5f, 0.15625f}, {&ease, 1, 0.5f}, {&ease, 1.5f, 0.84375f}}) {
    EXPECT_NEAR(c.curve->evaluate(c.time), c.expected, 1e-5f) << "at " << c.time;
  }
  // A curve with no keys evaluates to 0.
  EXPECT_EQ(AnimationCurve().evaluate(0.3f), 0);
}

TEST(AnimationCurveTest, KeysAddedOutOfOrderAreSorted) {
  AnimationCurve curve;
  curve.addKey({1, 10, 0, 0});
  curve.addKey({0, 0, 0, 0});
  // Added last but belongs in the middle. The steep tangents must not shift the value at the key
  // itself, which stays 5.
  curve.addKey({0.5f, 5, 10, 10});
  ASSERT_EQ(curve.keys().size(), 3u);
  EXPECT_EQ(curve.keys()[1].time, 0.5f);
  EXPECT_NEAR(curve.evaluate(0.5f), 5, 1e-5f);
}

TEST(MinMaxCurveTest, EveryModeAtTimeAndLerp) {
  const MinMaxCurve constant = 3;
  const MinMaxCurve between(0.7f, 0.3f);  // the bounds may run downwards
  // The first argument multiplies the curve: at time 0.25 the line gives 0.25, doubled to 0.5. The
  // lerp of 0.9 has no effect with a single curve.
  const MinMaxCurve curve(2, AnimationCurve::linear(0, 0, 1, 1));
  // Both curves are read at the time, blended by lerp, then multiplied: at 0.5 and 0.5, halfway
  // from 0 to 0.5 is 0.25, times 10 is 2.5.
  const MinMaxCurve curves(10, AnimationCurve::constant(0), AnimationCurve::linear(0, 0, 1, 1));
  struct Case {
    const MinMaxCurve* value;
    float time, lerp, expected;
  };
  for (const Case& c : {Case{&constant, 0.9f, 0.1f, 3}, {&between, 0, 0, 0.7f}, {&between, 0, 1, 0.3f},
                        {&between, 0.5f, 0.5f, 0.5f}, {&curve, 0.25f, 0.9f, 0.5f},
                        {&curves, 0.5f, 0.5f, 2.5f}, {&curves, 1, 1, 10}}) {
    EXPECT_NEAR(c.value->evaluate(c.time, c.lerp), c.expected, 1e-5f);
  }
}

TEST(GradientTest, BlendsOrHoldsColourAndOpacityKeysApart) {
  // Opacity keys are written as alpha, then time, and sit at other times than the colour keys. The
  // 0.3 alpha inside the first colour key plays no part: opacity comes from the second list alone.
  Gradient blend({{Color(1, 0, 0, 0.3f), 0}, {Color(0, 0, 1), 1}}, {{0, 0.4f}, {1, 0.89f}, {0, 1}});
  const Color mid = blend.evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.a, 0.1f / 0.49f, 1e-5f);  // from 0 at 0.4 towards 1 at 0.89
  // Before the first opacity key, at 0.4, its value of 0 is held.
  EXPECT_NEAR(blend.evaluate(0.2f).a, 0, 1e-6f);
  EXPECT_NEAR(blend.evaluate(0.89f).a, 1, 1e-6f);
  EXPECT_NEAR(blend.evaluate(1.0f).a, 0, 1e-6f);

  // With no opacity keys the gradient is opaque, so the expected colours below have alpha 1.
  Gradient fixed({{Color::white(), 0}, {Color(1, 0, 0), 0.5f}, {Color(0, 0, 1), 1}}, {}, Gradient::Mode::Fixed);
  EXPECT_EQ(fixed.evaluate(0.0f), Color::white());
  EXPECT_EQ(fixed.evaluate(0.2f), Color(1, 0, 0, 1));  // a fixed stretch takes the next key
  // A time exactly on a key takes that key's colour; the next one starts just after it.
  EXPECT_EQ(fixed.evaluate(0.5f), Color(1, 0, 0, 1));
  EXPECT_EQ(fixed.evaluate(0.7f), Color(0, 0, 1, 1));
  EXPECT_EQ(Gradient().evaluate(0.5f), Color::white());
}

TEST(MinMaxGradientTest, EveryMode) {
  const Gradient redToBlue({{Color(1, 0, 0), 0}, {Color(0, 0, 1), 1}}, {});
  const Color one(1, 1, 1, 1), two(1, 1, 1, 0.2f);
  EXPECT_EQ(MinMaxGradient(one).evaluate(0.3f, 0.7f), one);
  // Two colours blend by the second argument alone: halfway from 1 to 0.2 is 0.6.
  EXPECT_NEAR(MinMaxGradient(one, two).evaluate(0.3f, 0.5f).a, 0.6f, 1e-6f);
  EXPECT_NEAR(MinMaxGradient(redToBlue).evaluate(0.25f, 0.9f).r, 0.75f, 1e-6f);
  // At time 1 the first gradient has no red left and the default one is white, so halfway between
  // them red is 0.5.
  EXPECT_NEAR(MinMaxGradient(redToBlue, Gradient()).evaluate(1, 0.5f).r, 0.5f, 1e-6f);
  // A random colour reads the gradient at the drawn point, not at the time.
  EXPECT_NEAR(MinMaxGradient::randomColor(redToBlue).evaluate(0, 1).b, 1, 1e-6f);
  EXPECT_EQ(MinMaxGradient(one, two).colorMin, one);
}

}  // namespace
}  // namespace engine
