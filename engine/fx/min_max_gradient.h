#pragma once
// A particle colour setting: one colour, a random colour between two, a gradient over time,
// a random colour between two gradients, or a random point of one gradient.

#include "engine/fx/gradient.h"

namespace engine {

struct MinMaxGradient {
  enum class Mode { Color, TwoColors, Gradient, TwoGradients, RandomColor };

  MinMaxGradient(Color color = Color::white()) : mode(Mode::Color), colorMin(color), colorMax(color) {}
  MinMaxGradient(Color min, Color max) : mode(Mode::TwoColors), colorMin(min), colorMax(max) {}
  MinMaxGradient(engine::Gradient gradient) : mode(Mode::Gradient), gradientMax(std::move(gradient)) {}
  MinMaxGradient(engine::Gradient min, engine::Gradient max)
      : mode(Mode::TwoGradients), gradientMin(std::move(min)), gradientMax(std::move(max)) {}
  // Each draw takes the gradient's colour at a random time.
  static MinMaxGradient randomColor(engine::Gradient gradient);

  // `time` is where on the gradients to read (0 to 1); `lerp` picks between the bounds, or
  // the point of the gradient in RandomColor mode.
  Color evaluate(float time, float lerp) const;
  // The single colour of a one-colour setting (the upper bound of two colours).
  Color color() const { return colorMax; }

  Mode mode;
  Color colorMin, colorMax;
  engine::Gradient gradientMin, gradientMax;
};

}  // namespace engine
