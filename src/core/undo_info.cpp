/*
 * Packs a hair size into a colour and back: 750 by 500 gives r 0.5, g 0.2.
 */
#include "src/core/undo_info.h"

engine::Color UndoInfo::encodeHairSize(engine::Vec2 size) {
  return {size.x / hairWidthScale, size.y / hairHeightScale, 0.0f, 1.0f};
}

engine::Vec2 UndoInfo::decodeHairSize(engine::Color c) {
  return {c.r * hairWidthScale, c.g * hairHeightScale};
}
