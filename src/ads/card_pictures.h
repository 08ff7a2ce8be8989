#pragma once
// The pictures of the simulated advertisement card, drawn in code (white, tinted by the
// images that show them): a rounded panel with a nine-slice border, a ring, a play triangle,
// a cross and a tick.

#include "engine/gfx/sprite.h"

namespace CardPictures {

engine::SpritePtr roundedPanel();
engine::SpritePtr ring();
engine::SpritePtr playTriangle();
engine::SpritePtr cross();
engine::SpritePtr tick();

}  // namespace CardPictures
