#pragma once
// Walks the loaded scenes and fills a draw list with every visible graphic, canvas by canvas
// in sorting order, children after their parents. Fade-group alpha multiplies the colours.

#include "engine/gfx/draw_list.h"
#include "engine/gfx/material.h"

#include <functional>

namespace engine {

class Graphic;

// A component that changes the material of the graphics below its object (the soft mask).
// The painter asks the nearest enabled one above a graphic; the object's own graphics draw
// with their own materials.
class ChildMaterialSource {
 public:
  virtual ~ChildMaterialSource() = default;
  // The material to draw `graphic` with this frame, or nullptr to keep its own.
  virtual MaterialPtr childMaterial(const Graphic& graphic) const = 0;
};

class CanvasPainter {
 public:
  // Which canvases a paint takes: all, or those under or over the camera's effects
  // (Canvas::overEffects).
  enum class Layer { All, UnderEffects, OverEffects };
  // Lays out the canvases of `layer` for the screen size and fills `out` with them.
  static void paint(DrawList& out, int screenWidth, int screenHeight, Layer layer = Layer::All);
  // Visits graphics in draw order (raycasting walks this backwards).
  static void forEachGraphic(const std::function<void(Graphic&, const class Canvas&)>& visit);
};

}  // namespace engine
