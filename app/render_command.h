#pragma once
// `vellory render --slot N --out FILE.png|FILE.gif [--size WxH] [--script FILE] [--scale S]
// [--clear] [--data-dir DIR]`: draws a saved portrait (slot N of the data folder, or the
// portrait a script sets up) headless and keeps it as a PNG or a looping GIF.
// The command becomes an ordinary headless run of a script written for it.

#include <string>
#include <vector>

struct RenderRun {
  int status = -1;                // >= 0: stop with this exit status (help, an error)
  std::vector<std::string> args;  // the app's own command line otherwise
  std::string scriptPath;         // the script written for the run; removed afterwards
};

// argv[1] is "render".
RenderRun prepareRender(int argc, char** argv);
