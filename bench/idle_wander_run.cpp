// The desktop app on an X display, left alone after one tap: the face turns to the tap, then
// wanders and blinks on its own at 24 frames a second while only what changed is redrawn.
// Prints "cpuPercent X serverCpuPercent Y": this process's CPU time (every thread, the
// software renderer's too) over 10 s of the idle wander as a share of one core, and the same
// for the X server whose process id is in VELLORY_X_SERVER_PID (if set). Started by the
// IdleWanderCpu benchmark under its own Xvfb.

#include "app/vellory_identity.h"
#include "engine/app/app.h"
#include "scenes/script_commands.h"
#include "scenes/stage_scene.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace {

double ownCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// User + system time of another process, from /proc/PID/stat; 0 when unknown.
double processCpuSeconds(const char* pid) {
  if (!pid) return 0;
  std::ifstream in(std::string("/proc/") + pid + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::atof(field.c_str());
    if (i == 15) stime = std::atof(field.c_str());
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

}  // namespace

int main() {
  using namespace std::chrono;
  const char* server = std::getenv("VELLORY_X_SERVER_PID");
  double cpu = 0, serverCpu = 0, wall = 1;
  // Events pushed from another thread reach the app's queue like a person's would.
  std::thread person([&] {
    std::this_thread::sleep_for(seconds(3));
    pushMouse(SDL_MOUSEBUTTONDOWN, 270, 500);
    std::this_thread::sleep_for(milliseconds(80));
    pushMouse(SDL_MOUSEBUTTONUP, 270, 500);
    std::this_thread::sleep_for(seconds(6));  // the turn to the tap settles
    const double cpuAtStart = ownCpuSeconds(), serverAtStart = processCpuSeconds(server);
    const auto start = steady_clock::now();
    std::this_thread::sleep_for(seconds(10));
    cpu = ownCpuSeconds() - cpuAtStart;
    serverCpu = processCpuSeconds(server) - serverAtStart;
    wall = duration<double>(steady_clock::now() - start).count();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  engine::AppOptions o;
  o.width = 540;
  o.height = 960;
  o.seed = 3;
  o.dataDir = (std::filesystem::temp_directory_path() / "vellory_bench_idle").string();
  o.resourceDir = VELLORY_RESOURCE_DIR;
  engine::AppConfig config;
  config.identity = velloryIdentity();
  config.registerScenes = [] { scenes::registerStageScene(); };
  scenes::registerScriptCommands();
  const int status = engine::App::run(config, o);
  person.join();
  if (status != 0) return status;
  std::printf("cpuPercent %.2f serverCpuPercent %.2f\n", cpu / wall * 100.0,
              serverCpu / wall * 100.0);
  return 0;
}
