#pragma once
// The size of the screen (window drawable or headless target) in pixels, set by the frame
// loop. Screen positions have their origin at the bottom left.

namespace engine {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static void setSize(int w, int h) { width_ = w; height_ = h; }

 private:
  static inline int width_ = 1080, height_ = 1920;
};

}  // namespace engine
