#pragma once
// The recording the GIF benchmarks encode: 61 frames of the portrait looking around at taps,
// 338 x 600, drawn by the vellory executable headless (one screenshot per recorded frame,
// 1/14 s apart as the recorder takes them) and kept as PNG files for the outside tools.

#include "src/capture/frame.h"

#include <string>
#include <vector>

namespace bench {

struct Recording {
  std::string folder;        // f00.png ... f60.png
  std::vector<Frame> frames;  // the same pixels, rows from the bottom as recorded
  std::string error;         // why there is no recording
};

// Made on the first call, then shared.
const Recording& portraitRecording();

// The full path of a program on PATH, or empty.
std::string findProgram(const std::string& name);

}  // namespace bench
