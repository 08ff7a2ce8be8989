#pragma once
// The GL side of StillLayers: a colour-only picture of the target's size (no depth or
// stencil: the meshes kept in it use neither). The renderer draws it back into the parts of
// a redraw that the meshes above do not hide (kCopyFragmentSource), or copies a rectangle of
// it (copyTo) where that shader does not build.

#include "engine/gfx/pixel_area.h"

namespace engine::detail {

class StillPicture {
 public:
  StillPicture() = default;
  StillPicture(const StillPicture&) = delete;
  StillPicture& operator=(const StillPicture&) = delete;

  // Binds the picture's framebuffer for drawing, made (or remade) at width x height; false
  // when the driver cannot make it.
  bool bindForDrawing(int width, int height, bool desktop);
  // Copies `area` of the picture into the same pixels of `framebuffer`, which is left bound.
  void copyTo(unsigned framebuffer, const PixelArea& area) const;
  unsigned texture() const { return texture_; }
  // Each fragment takes the picture's pixel at its own place (no filtering, no blending:
  // the copy is exact).
  static const char* const kCopyFragmentSource;
  bool matches(int width, int height) const { return framebuffer_ != 0 && width == width_ && height == height_; }
  // Deletes the GL objects (their context must be current).
  void release();
  // The context is gone, and the names with it.
  void forget() { texture_ = framebuffer_ = 0; }

 private:
  unsigned texture_ = 0, framebuffer_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine::detail
