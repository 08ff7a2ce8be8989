#pragma once
// Walks the loaded scenes and fills a draw list with every visible graphic, canvas by canvas
// in sorting order, children after their parents. Fade-group alpha multiplies the colours.

#include "engine/gfx/draw_list.h"

#include <functional>

namespace engine {

class Graphic;

class CanvasPainter {
 public:
  // Lays out every canvas for the screen size and fills `out`.
  static void paint(DrawList& out, int screenWidth, int screenHeight);
  // Visits graphics in draw order (raycasting walks this backwards).
  static void forEachGraphic(const std::function<void(Graphic&, const class Canvas&)>& visit);
};

}  // namespace engine
