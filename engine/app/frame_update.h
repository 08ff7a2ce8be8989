#pragma once
// The work of one frame before it is drawn, in the loop's order: time, input, pending scene
// loads, pointer events, finished transfers, update(), routines, tweens, lateUpdate(), layout.
// The app's loop runs it every frame; tests, benchmarks and fuzz targets that step the world
// without a window call it too, so they follow the loop exactly.

namespace engine {

void runFrameUpdate(float dt);

}  // namespace engine
