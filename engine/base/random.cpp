#include "engine/base/random.h"

#include "engine/base/engine_context.h"

namespace engine {
namespace {

struct State {
  static constexpr ContextSlot kSlot = ContextSlot::Random;
  std::uint32_t x = 123456789, y = 362436069, z = 521288629, w = 88675123;
  std::optional<std::uint32_t> fixedSeed;
};

State& state() { return EngineContext::current().state<State>(); }

std::optional<std::uint32_t>& fixedSeed() { return state().fixedSeed; }

}  // namespace

void Random::seed(std::uint32_t seed) {
  // Spread the seed over the four words the way a linear congruential step does, so that
  // nearby seeds give unrelated sequences.
  State& s = state();
  s.x = seed;
  s.y = s.x * 1812433253u + 1u;
  s.z = s.y * 1812433253u + 1u;
  s.w = s.z * 1812433253u + 1u;
}

void Random::seedFromTicks(std::uint32_t ticks) { seed(fixedSeed().value_or(ticks)); }

void Random::setFixedSeed(std::optional<std::uint32_t> seed) { fixedSeed() = seed; }

std::uint32_t Random::next() {
  State& s = state();
  const std::uint32_t t = s.x ^ (s.x << 11);
  s.x = s.y;
  s.y = s.z;
  s.z = s.w;
  s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
  return s.w;
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(next() % span));
}

float Random::value() {
  // 23 bits of the draw over 2^23 - 1 reach both 0 and 1 exactly.
  return static_cast<float>(next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
