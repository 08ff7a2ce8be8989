#pragma once
// The part of a picture worth drawing: a few rectangles that together hold every pixel whose
// alpha is above 0, so a picture with wide transparent margins (most layers of a portrait)
// is drawn as a tight mesh instead of shading its empty pixels.

#include "engine/base/math.h"
#include "engine/gfx/texture.h"

#include <vector>

namespace engine {

// Rectangles in texture pixels, origin at the bottom left (as sprite rects), that do not
// overlap and cover every pixel with alpha above 0 and its neighbours, so that bilinear
// sampling anywhere outside them reads alpha 0. Horizontal bands of rows, each cut into at
// most a few runs of columns. A fully transparent picture gives none.
std::vector<Rect> coverRects(const ImageData& image, RowOrder order);

}  // namespace engine
