#pragma once
// The layout pass: once per frame, before drawing, every enabled layout group and content
// size fitter lays out its object, per axis (widths first, so that text is measured at its
// final width): groups measure their content, deepest first, then fitters and groups place,
// outermost first (on one object the fitter first). Values are written only when they
// change, so a still interface requests no redraw.

namespace engine {

class Component;

class LayoutRebuilder {
 public:
  // Lays out every canvas for the current screen size and runs the pass.
  static void run();
  // Layout groups and fitters register themselves when enabled.
  static void add(Component* controller);
};

}  // namespace engine
