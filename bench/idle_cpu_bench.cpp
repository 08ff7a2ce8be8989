// CPU of the portrait left alone after one tap, on a real display at the desktop's 540 x 960
// window: the face wanders and blinks at 24 frames a second while the app redraws only what
// changed. The benchmark starts its own virtual X server (Xvfb, software rendering) and runs
// idle_wander_run on it. Counters: cpuPercent (the app, every thread, over 10 s of idle
// wander, as a share of one core) and serverCpuPercent (the X server meanwhile). Without
// Xvfb (Debian package xvfb) the benchmark is skipped with a message.

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string findInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

// An Xvfb of its own: the server picks a free display and writes its number to a pipe.
class VirtualDisplay {
 public:
  bool start(const std::string& xvfb) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) {
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
      }
      const std::string fd = std::to_string(fds[1]);
      execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1080x24", "-nolisten",
            "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      return false;
    }
    pollfd ready{fds[0], POLLIN, 0};
    char text[16] = {};
    const bool answered = poll(&ready, 1, 10000) == 1 && read(fds[0], text, sizeof text - 1) > 0;
    close(fds[0]);
    if (!answered) return false;
    display_ = ":" + std::to_string(std::atoi(text));
    return true;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& display() const { return display_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

void BM_IdleWanderCpu(benchmark::State& state) {
  const std::string xvfb = findInPath("Xvfb");
  if (xvfb.empty()) return state.SkipWithError("Xvfb is not installed (Debian package xvfb): the idle wander needs an X display");
  double cpu = 0, serverCpu = 0;
  for (auto _ : state) {
    VirtualDisplay display;
    if (!display.start(xvfb)) return state.SkipWithError("Xvfb did not start");
    const std::string command = "env -u SDL_VIDEODRIVER DISPLAY=" + display.display() +
                                " LIBGL_ALWAYS_SOFTWARE=1 VELLORY_X_SERVER_PID=" + std::to_string(display.pid()) +
                                " " VELLORY_IDLE_WANDER_RUN " 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return state.SkipWithError("idle_wander_run did not start");
    // The log shares the output; the figures are on the line that starts with them.
    char line[512];
    int read = 0;
    while (std::fgets(line, sizeof line, out))
      if (read != 2) read = std::sscanf(line, "cpuPercent %lf serverCpuPercent %lf", &cpu, &serverCpu);
    if (pclose(out) != 0 || read != 2) return state.SkipWithError("the idle wander run failed");
  }
  state.counters["cpuPercent"] = cpu;
  state.counters["serverCpuPercent"] = serverCpu;
}
BENCHMARK(BM_IdleWanderCpu)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
