#pragma once
// The star icon of <sprite=0>: a five-pointed gold star, drawn procedurally (anti-aliased,
// with a darker rim and a light top), so it needs no picture file.

#include "engine/gfx/texture.h"

namespace engine {

// A square RGBA picture of `size` pixels with the star centred and a transparent margin.
ImageData makeStarIcon(int size);

}  // namespace engine
