#pragma once
// The GL side of StillLayers: a colour-only picture of the target's size (no depth or
// stencil: the meshes kept in it use neither) and the copy of a rectangle of it into the
// framebuffer being drawn. Its pixels are stored in the order window framebuffers use where
// the driver lets the upload format choose (desktop GL), so the copy is a plain memory copy.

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
