#pragma once
// A small random generator of its own for each emitter (xorshift128, seeded through
// splitmix32), so that emitters do not take draws from one another: one emitter's particles
// repeat under the same seed whatever other emitters do. Also a stateless hash that turns a
// particle's seed into the fixed random values it keeps over its life.

#include <cstdint>

namespace engine::detail {

// Scrambles a 32-bit value (splitmix32's finaliser); distinct inputs give unrelated outputs.
constexpr std::uint32_t mix32(std::uint32_t x) {
  x += 0x9E3779B9u;
  x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
  x = (x ^ (x >> 13)) * 0xC2B2AE35u;
  return x ^ (x >> 16);
}

// A float in [0, 1] from 24 bits of a draw.
constexpr float unitFloat(std::uint32_t bits) {
  return static_cast<float>(bits >> 8) / static_cast<float>(0xFFFFFFu);
}

// The random value number `channel` of a particle whose seed is `seed`, in [0, 1].
constexpr float particleRandom(std::uint32_t seed, std::uint32_t channel) {
  return unitFloat(mix32(seed ^ mix32(channel + 0x68E31DA4u)));
}

class RandomStream {
 public:
  explicit RandomStream(std::uint32_t seed = 1) { reseed(seed); }

  void reseed(std::uint32_t seed) {
    x_ = mix32(seed);
    y_ = mix32(x_);
    z_ = mix32(y_);
    w_ = mix32(z_);
    if ((x_ | y_ | z_ | w_) == 0) w_ = 1;  // xorshift never leaves the all-zero state
  }
  std::uint32_t next() {
    const std::uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
  }
  // In [0, 1], both ends included.
  float value() { return unitFloat(next()); }
  float range(float a, float b) { return a + (b - a) * value(); }

 private:
  std::uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

}  // namespace engine::detail
