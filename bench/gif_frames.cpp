/*
 * Writes a script of taps, frame steps and screenshots, has a child process play it, then loads
 * the PNG files it left back into memory. The first request does all this and later ones share the
 * result, so a caller that times anything should ask for it beforehand. A failure is reported only
 * through the error text, which must be checked before the frames are used. The program lookup is
 * independent of the recording.
 */
#include "bench/gif_frames.h"

#include "bench/child_process.h"
#include "engine/io/image_codec.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace bench {

namespace {

constexpr int kFrames = 61, kWidth = 338, kHeight = 600;

std::string frameName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "f%02d.png", i);
  return name;
}

Recording record() {
  Recording r;
  r.folder = (fs::temp_directory_path() / ("vellory_gif_bench_" + std::to_string(::getpid()))).string();
  fs::remove_all(r.folder);
  fs::create_directories(r.folder);
  // Taps here and there make the portrait look around; it blinks on its own. Frames are
  // 1/14 s apart; a headless step is 1/24 s, so 12 steps make 7 frames.
  std::ostringstream script;
  script << "pref int intro 1\nframes 24\n";
  const int taps[][2] = {{40, 80}, {300, 520}, {30, 560}, {310, 60}, {169, 300}, {250, 150}, {80, 400}};
  for (int i = 0; i < kFrames; ++i) {
    // Frames 0, 10, ... 60 each take the next tap, so the seven entries just cover 61 frames; more
    // than 70 frames would index past the table.
    if (i % 10 == 0) script << "tap " << taps[i / 10][0] << " " << taps[i / 10][1] << "\n";
    // Differences of the rounded-down running total keep the error from adding up: the steps go 1,
    // 2, 2, 1, 2, 2, 2, which is 12 for every 7 frames.
    script << "frames " << ((i + 1) * 12 / 7 - i * 12 / 7) << "\n";
    script << "screenshot " << r.folder << "/" << frameName(i) << "\n";
  }
  const std::string scriptPath = r.folder + "/record.vs";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the child starts.
  std::ofstream(scriptPath) << script.str();
  const ChildRun run = runChild({VELLORY_EXECUTABLE, "--headless", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                 "--seed", "7", "--data-dir", r.folder + "/data", "--script", scriptPath});
  if (!run.ok) {
    r.error = "the recording run failed";
    return r;
  }
  for (int i = 0; i < kFrames; ++i) {
    auto image = engine::loadImageFile(r.folder + "/" + frameName(i), engine::RowOrder::BottomFirst);
    if (!image || image->width != kWidth || image->height != kHeight) {
      r.error = "frame " + std::to_string(i) + " did not load";
      return r;
    }
    Frame f;
    f.Width = kWidth;
    f.Height = kHeight;
    f.Data.resize(static_cast<std::size_t>(kWidth) * kHeight);
    for (std::size_t p = 0; p < f.Data.size(); ++p)
      f.Data[p] = {image->rgba[p * 4], image->rgba[p * 4 + 1], image->rgba[p * 4 + 2], 255};
    r.frames.push_back(std::move(f));
  }
  return r;
}

}  // namespace

const Recording& portraitRecording() {
  // Built before the exit handler is registered, so the handler runs before its destructor and can
  // still read the folder.
  static const Recording recording = record();
  // The frames and every encoder's output go when the benchmarks end.
  static const bool removedAtExit = [] { return std::atexit([] { fs::remove_all(recording.folder); }) == 0; }();
  (void)removedAtExit;
  return recording;
}

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

}  // namespace bench
