#pragma once
// The engine's one random generator (xorshift128), seedable so that headless runs repeat.
// Integer draws are in [a, b); float draws are in [a, b] including both ends.

#include <cstdint>
#include <optional>

namespace engine {

class Random {
 public:
  static void seed(std::uint32_t seed);
  // Seeds from a clock reading (the stage uses the millisecond tick count), unless a fixed
  // seed was set for a reproducible run, which is used instead.
  static void seedFromTicks(std::uint32_t ticks);
  static void setFixedSeed(std::optional<std::uint32_t> seed);
  // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  static float range(float minInclusive, float maxInclusive);
  // A float in [0, 1], both ends included.
  static float value();
  // The raw next 32-bit draw.
  static std::uint32_t next();
};

}  // namespace engine
