/*
 * Picks or mixes a particle colour according to the mode.
 */
#include "engine/fx/min_max_gradient.h"

namespace engine {

MinMaxGradient MinMaxGradient::randomColor(engine::Gradient gradient) {
  // This constructor sets Mode::Gradient, so the mode has to be replaced afterwards.
  MinMaxGradient g(std::move(gradient));
  g.mode = Mode::RandomColor;
  return g;
}

Color MinMaxGradient::evaluate(float time, float lerp) const {
  switch (mode) {
    case Mode::Color: return colorMax;
    case Mode::TwoColors: return engine::lerp(colorMin, colorMax, lerp);
    case Mode::Gradient: return gradientMax.evaluate(time);
    case Mode::TwoGradients: return engine::lerp(gradientMin.evaluate(time), gradientMax.evaluate(time), lerp);
    // Here lerp is the position on the gradient, and time has no influence.
    case Mode::RandomColor: return gradientMax.evaluate(lerp);
  }
  return colorMax;
}

}  // namespace engine
