#pragma once
// GifEncoder: an animated GIF89a from a recording's frames. One palette of up to 255
// colours is built over all frames (libimagequant, each colour weighted by how many pixels
// show it over the whole recording); each frame after the first stores only what changed:
// pixels whose colour did not move, or whose shown colour is still about as good as any,
// keep the index shown before and are written as the transparent colour 255, inside the
// smallest rectangle around the changes. Changing pixels are mapped
// with error diffusion among themselves only, so still regions neither shimmer nor crawl,
// and the file holds little more than the motion. LZW through giflib.
// The file is written through a temporary name and a rename. Plain data and one calling
// thread: it runs on the capture's worker thread.

#include "engine/base/result.h"
#include "src/capture/frame.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

struct GifOptions {
  // Delay between frames in hundredths of a second (7: 70 ms).
  int delay = 7;
  // How often the animation plays again; 0 loops forever.
  int repeat = 0;
  // Quantisation speed, 1 (best, slowest) to 10 (fastest).
  int quality = 4;
  // Error diffusion strength, 0 (none) to 1.
  float dithering = 0.6f;
  // A pixel whose source colour changed keeps the colour shown while that is at most this
  // much worse (squared, brightness-weighted distance) than the best palette entry for the
  // new colour; 0 rewrites every pixel whose best entry changed.
  int holdSlack = 8;
  // Threads the palette search may use; the mapping and writing run on the calling thread.
  int threads = 1;
};

class GifEncoder {
 public:
  // fraction: 0 to 1 as frames are written.
  using Progress = std::function<void(float fraction)>;

  explicit GifEncoder(GifOptions options = {}) : options_(options) {}

  // Frames hold Width x Height colours, rows from the bottom (as captured); all frames must
  // have the size of the first. `cancel` set stops the work (the file is not written).
  engine::Status encode(const std::vector<Frame>& frames, const std::string& path, const Progress& progress = {},
                        const std::atomic<bool>* cancel = nullptr) const;

 private:
  GifOptions options_;
};
