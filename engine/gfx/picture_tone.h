#pragma once
// How light a picture looks: the mean luminance of its pixels weighted by their alpha, so
// that a picture can be set on a backdrop it stands out from (white artwork on a darker card,
// dark artwork on a light one).

#include "engine/gfx/texture.h"

namespace engine {

// 0 (black) to 1 (white), Rec. 709 weights on the stored (sRGB) values; a picture with no
// visible pixel gives 1, as an empty card reads as light.
float pictureTone(const ImageData& image);

}  // namespace engine
