#pragma once
// Runs a program to its end (headless: SDL's offscreen video driver) and reports how it
// ended, its wall time and its peak resident memory.

#include <string>
#include <vector>

namespace bench {

struct ChildRun {
  bool ok = false;         // exited with status 0
  double seconds = 0;      // wall time
  double peakMiB = 0;      // peak resident set
  double cpuSeconds = 0;   // user + system time
};

ChildRun runChild(const std::vector<std::string>& argv);

}  // namespace bench
