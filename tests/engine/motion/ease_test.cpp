#include "engine/motion/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

struct Midpoint {
  Ease ease;
  double atHalf;
};

// Values at t = 0.5 of the standard formulas, worked out by hand.
constexpr Midpoint kMidpoints[] = {
    {Ease::Linear, 0.5},
    {Ease::InQuad, 0.25},       {Ease::OutQuad, 0.75},      {Ease::InOutQuad, 0.5},
    {Ease::InCubic, 0.125},     {Ease::OutCubic, 0.875},    {Ease::InOutCubic, 0.5},
    {Ease::InQuart, 0.0625},    {Ease::OutQuart, 0.9375},   {Ease::InOutQuart, 0.5},
    {Ease::InQuint, 0.03125},   {Ease::OutQuint, 0.96875},  {Ease::InOutQuint, 0.5},
    {Ease::InSine, 1 - 0.70710678}, {Ease::OutSine, 0.70710678}, {Ease::InOutSine, 0.5},
    {Ease::InExpo, 0.03125},    {Ease::OutExpo, 0.96875},   {Ease::InOutExpo, 0.5},
    // 2.70158 / 8 - 1.70158 / 4 and its mirror.
    {Ease::InBack, -0.0876975}, {Ease::OutBack, 1.0876975}, {Ease::InOutBack, 0.5},
    {Ease::InBounce, 0.234375}, {Ease::OutBounce, 0.765625}, {Ease::InOutBounce, 0.5},
};
static_assert(std::size(kMidpoints) == kEaseCount, "every curve has a midpoint");

class EaseTest : public ::testing::TestWithParam<Midpoint> {};

TEST_P(EaseTest, ExactEndsAndKnownMidpoint) {
  const Ease ease = GetParam().ease;
  EXPECT_EQ(evaluateEase(ease, 0.0f), 0.0f);
  EXPECT_EQ(evaluateEase(ease, 1.0f), 1.0f);
  EXPECT_NEAR(evaluateEase(ease, 0.5f), GetParam().atHalf, 1e-6);
  // Outside [0, 1] the progress is clamped.
  EXPECT_EQ(evaluateEase(ease, -0.5f), 0.0f);
  EXPECT_EQ(evaluateEase(ease, 3.0f), 1.0f);
}

TEST_P(EaseTest, ContinuousNearTheEnds) {
  // A formula with a wrong constant jumps at the ends, where the exact values take over.
  const Ease ease = GetParam().ease;
  EXPECT_NEAR(evaluateEase(ease, 1e-4f), 0.0, 1e-2);
  EXPECT_NEAR(evaluateEase(ease, 1.0f - 1e-4f), 1.0, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(AllCurves, EaseTest, ::testing::ValuesIn(kMidpoints),
                         [](const auto& testInfo) { return std::string(easeName(testInfo.param.ease)); });

// Each family: In, Out, InOut, in the enum's order after Linear.
TEST(EaseFamilies, OutMirrorsInAndInOutJoinsBothHalves) {
  for (int family = 0; family < (kEaseCount - 1) / 3; ++family) {
    const Ease in = static_cast<Ease>(1 + family * 3);
    const Ease out = static_cast<Ease>(2 + family * 3);
    const Ease inOut = static_cast<Ease>(3 + family * 3);
    SCOPED_TRACE(std::string(easeName(in)));
    for (int i = 1; i < 20; ++i) {
      const float t = static_cast<float>(i) / 20.0f;
      EXPECT_NEAR(evaluateEase(out, t), 1.0f - evaluateEase(in, 1.0f - t), 1e-5) << "t=" << t;
      // The in-out curve is the in curve squeezed into the first half, the out curve into
      // the second. (Back's in-out uses a larger overshoot, so it is checked by midpoint.)
      if (in == Ease::InBack) continue;
      const float h = t / 2.0f;
      EXPECT_NEAR(evaluateEase(inOut, h), evaluateEase(in, t) / 2.0f, 1e-5) << "t=" << t;
      EXPECT_NEAR(evaluateEase(inOut, 0.5f + h), 0.5f + evaluateEase(out, t) / 2.0f, 1e-5)
          << "t=" << t;
    }
  }
}

TEST(EaseShapes, BackOvershootsAndBounceStaysInRange) {
  float lowest = 0, highest = 1;
  for (int i = 1; i < 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    lowest = std::min(lowest, evaluateEase(Ease::InBack, t));
    highest = std::max(highest, evaluateEase(Ease::OutBack, t));
    EXPECT_GE(evaluateEase(Ease::OutBounce, t), 0.0f);
    EXPECT_LE(evaluateEase(Ease::OutBounce, t), 1.0f + 1e-6f);
  }
  // The 1.70158 overshoot dips about 10 % below the start.
  EXPECT_NEAR(lowest, -0.1, 0.003);
  EXPECT_NEAR(highest, 1.1, 0.003);
}

}  // namespace
}  // namespace engine
