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

// Rectangles in texture pixels (origin at the bottom left) inside which the picture is fully
// opaque: every pixel in them and its eight neighbours has alpha 255, so bilinear sampling
// anywhere inside reads alpha 255 and what is drawn there hides whatever lies beneath.
// Horizontal bands of rows, each with its widest few runs (narrow ones left out: they hide
// too little to be worth it). Pixels past the picture's edges count as transparent.
std::vector<Rect> solidRects(const ImageData& image, RowOrder order);

}  // namespace engine
