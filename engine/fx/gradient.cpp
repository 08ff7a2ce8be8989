#include "engine/fx/gradient.h"

#include <algorithm>

namespace engine {
namespace {

// The keys around `time`: the index of the first key after it (0 before the first key,
// size() after the last).
template <class Key>
std::size_t keyAfter(const std::vector<Key>& keys, float time) {
  return static_cast<std::size_t>(
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; }) -
      keys.begin());
}

// Blends or holds one channel set between the keys around `time`.
template <class Key, class Value, class Read>
Value sample(const std::vector<Key>& keys, float time, Gradient::Mode mode, Read read) {
  const std::size_t after = keyAfter(keys, time);
  if (after == 0) return read(keys.front());
  if (after == keys.size()) return read(keys.back());
  const Key& a = keys[after - 1];
  const Key& b = keys[after];
  // A key exactly at `time` is the one before it here, and a fixed stretch takes it too.
  if (mode == Gradient::Mode::Fixed) return a.time == time ? read(a) : read(b);
  const float span = b.time - a.time;
  const float t = span > 0 ? (time - a.time) / span : 1.0f;
  return read(a) + (read(b) - read(a)) * t;
}

template <class Key>
void sortKeys(std::vector<Key>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys, Mode m) : mode(m) {
  setKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::setKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  sortKeys(colorKeys_);
  sortKeys(alphaKeys_);
}

Color Gradient::evaluate(float time) const {
  Vec3 rgb(1.0f);
  if (!colorKeys_.empty()) {
    rgb = sample<ColorKey, Vec3>(colorKeys_, time, mode,
                                 [](const ColorKey& k) { return Vec3(k.color.r, k.color.g, k.color.b); });
  }
  float alpha = 1.0f;
  if (!alphaKeys_.empty()) {
    alpha = sample<AlphaKey, float>(alphaKeys_, time, mode, [](const AlphaKey& k) { return k.alpha; });
  }
  return {rgb.x, rgb.y, rgb.z, alpha};
}

}  // namespace engine
