/*
 * Pins down what callers may rely on: equal seeds give equal sequences, integer ranges leave out
 * the upper bound, and float ranges stay within both ends. The generator state is static, so each
 * test seeds it first.
 */
#include "engine/base/random.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

TEST(RandomTest, SeedRepeatsTheSequence) {
  Random::seed(42);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 8; ++i) first.push_back(Random::next());
  Random::seed(42);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::next(), first[i]);
  Random::seed(43);
  EXPECT_NE(Random::next(), first[0]);
}

TEST(RandomTest, IntegerDrawsExcludeTheUpperBound) {
  Random::seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::range(0, 5);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);
  // An empty range gives its lower bound.
  EXPECT_EQ(Random::range(3, 3), 3);
  EXPECT_EQ(Random::range(-4, -3), -4);
}

TEST(RandomTest, FloatDrawsStayInsideBothEnds) {
  Random::seed(9);
  // The extremes start at the opposite ends, so the first draw replaces both.
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::range(0.4f, 1.0f);
    ASSERT_GE(v, 0.4f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.41f);
  EXPECT_GT(hi, 0.99f);
}

}  // namespace
}  // namespace engine
