/*
 * Forks, runs the program in the child with execv, and fills a ChildRun from wait4's exit status
 * and resource usage; the wall time runs from just before the fork until the child is reaped.
 */
#include "bench/child_process.h"

#include <chrono>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

ChildRun runChild(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // execv needs a null pointer as the end mark. It does not search PATH, so argv[0] must be a
  // path.
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    execv(args[0], args.data());
    // Reached only when execv fails. _exit leaves out the exit handlers and buffered output copied
    // from the parent, and 127 makes ok false.
    _exit(127);
  }
  ChildRun run;
  int status = 0;
  rusage usage{};
  // A failed fork or wait returns the defaults, with ok false.
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return run;
}

}  // namespace bench
