#pragma once
// Hue, saturation and brightness (the HSV model, every component 0..1) to and from RGB.
// Alpha passes through unchanged.

#include "engine/base/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

struct Hsv {
  float h = 0, s = 0, v = 0, a = 1;
};

// Hue wraps: 1 is red again, as 0 is.
inline Color hsvToRgb(float h, float s, float v, float a = 1.0f) {
  s = std::clamp(s, 0.0f, 1.0f);
  v = std::clamp(v, 0.0f, 1.0f);
  if (s <= 0.0f) return {v, v, v, a};
  const float h6 = (h - std::floor(h)) * 6.0f;
  const int sector = static_cast<int>(h6) % 6;
  const float f = h6 - std::floor(h6);
  const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0: return {v, t, p, a};
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    default: return {v, p, q, a};
  }
}

inline Color hsvToRgb(const Hsv& c) { return hsvToRgb(c.h, c.s, c.v, c.a); }

// Grey has hue 0 and saturation 0; black has brightness 0 as well.
inline Hsv rgbToHsv(const Color& c) {
  const float max = std::max({c.r, c.g, c.b});
  const float min = std::min({c.r, c.g, c.b});
  const float delta = max - min;
  Hsv out;
  out.v = max;
  out.a = c.a;
  out.s = max > 0.0f ? delta / max : 0.0f;
  if (delta <= 0.0f) return out;
  float h;
  if (max == c.r) h = (c.g - c.b) / delta;
  else if (max == c.g) h = 2.0f + (c.b - c.r) / delta;
  else h = 4.0f + (c.r - c.g) / delta;
  h /= 6.0f;
  if (h < 0.0f) h += 1.0f;
  out.h = h;
  return out;
}

}  // namespace engine
