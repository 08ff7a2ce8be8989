#pragma once
// Whether full-screen image effects (camera post passes) run on this installation. Every
// renderer the engine starts on supports them (OpenGL 3.3 and OpenGL ES 3.0 both have render
// targets); the configuration can switch them off for weak devices:
//   [graphics] image_effects = false
// Effects that must switch themselves off on such devices ask here.

namespace engine {

class ImageEffects {
 public:
  static bool supported();
};

}  // namespace engine
