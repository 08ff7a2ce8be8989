#pragma once
// A stand-in for the portrait stage: a soft, drawn bust whose eyes follow taps. It shows the
// whole drawing path (canvas, images, tweens, input) working until the real stage exists.

namespace scenes {

void registerPlaceholderStage();

}  // namespace scenes
