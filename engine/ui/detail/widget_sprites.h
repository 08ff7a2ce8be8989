#pragma once
// The default widget pictures, drawn in code once and shared: white shapes with smooth
// edges, tinted by the image colour.

#include "engine/gfx/sprite.h"

namespace engine::detail {

// A rounded rectangle with a nine-slice border, for sliced backgrounds and tracks.
const SpritePtr& roundedSprite();
// A disc: slider handles, radio marks.
const SpritePtr& knobSprite();
// A check mark.
const SpritePtr& checkSprite();
// A downward triangle: the drop-down's arrow.
const SpritePtr& arrowSprite();

}  // namespace engine::detail
