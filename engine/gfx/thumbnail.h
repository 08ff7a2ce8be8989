#pragma once
// Small copies of pictures for places that show them small (the menu's item buttons): a
// picture of a thousand pixels shown at a hundred costs its full decode, upload and memory
// on every page that shows it; its thumbnail costs a hundredth of that, and looks better
// for being averaged down instead of sampled.

#include "engine/gfx/sprite.h"

namespace engine {

// A sprite showing `sprite` with its texture scaled down (averaged, alpha-correct) so that
// its longer side is at most `maxSide` pixels. The small texture is deferred: its pixels are
// made from the full picture's source on a worker when first drawn, and the full picture is
// neither kept nor uploaded for it. The same thumbnail comes back for the same texture.
// A sprite whose texture is already small enough, a render texture or no sprite comes back
// as it is.
SpritePtr thumbnailOf(const SpritePtr& sprite, int maxSide);

// The picture averaged down to w x h (w, h at least 1), colours weighted by alpha so that
// transparent pixels do not darken the edges. Rows keep their order.
ImageData downscaled(const ImageData& image, int w, int h);

}  // namespace engine
