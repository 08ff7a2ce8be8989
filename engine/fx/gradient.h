#pragma once
// A colour gradient over 0 to 1: colour keys for red, green and blue, opacity keys for
// alpha, blended linearly or held fixed (each stretch takes the next key's value). A
// gradient without colour keys is white, one without opacity keys opaque.

#include "engine/base/math.h"

#include <vector>

namespace engine {

class Gradient {
 public:
  enum class Mode { Blend, Fixed };
  struct ColorKey {
    Color color;  // its alpha is ignored
    float time = 0;
  };
  struct AlphaKey {
    float alpha = 1;
    float time = 0;
  };

  Gradient() = default;
  // Keys in any order; they are kept sorted by time.
  Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys, Mode mode = Mode::Blend);

  void setKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
  const std::vector<ColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<AlphaKey>& alphaKeys() const { return alphaKeys_; }
  Mode mode = Mode::Blend;

  Color evaluate(float time) const;

 private:
  std::vector<ColorKey> colorKeys_;
  std::vector<AlphaKey> alphaKeys_;
};

}  // namespace engine
