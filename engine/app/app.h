#pragma once
// The application: start-up (log, folders, configuration, stored settings, window,
// renderer, scene 0), the frame loop, pause and quit, and headless scripted runs.
//
// A frame: platform events -> input -> pending scene loads -> pointer events -> update() ->
// routines -> tweens -> lateUpdate() -> draw (only when something changed) -> end-of-frame
// routines (screen reads) -> present -> deferred destroys. Desktop frames follow the target
// frame rate and wait for events while nothing moves; headless frames step 1/24 s.

#include "engine/base/app_identity.h"
#include "engine/base/result.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace engine {

class Window;

// What the program running on the engine tells it about itself.
struct AppConfig {
  AppIdentity identity;     // its names: window title, folders, files, environment variables
  std::string description;  // the first line of --help
  std::string version;      // what --version prints (no --version option when empty)
  // Adds the program's own options to the command line before it is parsed; they write
  // into the program's own variables.
  std::function<void(CLI::App&)> addOptions;
  // Registers the scene builders before scene 0 loads (scenes register their script
  // commands too). Runs after the command line was read.
  std::function<void()> registerScenes;
  // The caller ends the process with endProcess() as soon as run() returns: the window and
  // its GL context are then left for the operating system to take back (engine/app/process_end.h).
  bool endsProcess = false;
};

// The engine's options from the command line.
struct AppOptions {
  bool headless = false;
  int width = 0, height = 0;  // 0: 540 x 960 on the desktop, 1080 x 1920 headless
  std::optional<std::uint32_t> seed;
  std::string scriptPath;
  std::string dataDir;
  std::string resourceDir;
  std::vector<std::string> configOverrides;  // "key=value"
  // Headless runs without a script stop after this many frames (0: run until quit).
  long long maxFrames = 0;
};

class App {
 public:
  static constexpr float kHeadlessStep = 1.0f / 24.0f;

  // Parses the command line: the engine's options and the program's own (config.addOptions).
  // On --help, --version or an error prints and returns the exit status. Sets the program's
  // identity.
  static std::variant<AppOptions, int> parseCommandLine(const AppConfig& config, int argc, char** argv);

  // Runs the whole program; returns the process exit status.
  static int run(const AppConfig& config, const AppOptions& options);

  // ---- while running ----
  // Advances one frame. Returns false once quit was requested.
  static bool step();
  static void quit();
  static bool isHeadless();
  // The pixels of the frame drawn this frame (call from an end-of-frame routine or after
  // step()); draws one when nothing was drawn yet.
  static ImageData readScreen();
  // Draws the next frame even when nothing changed.
  static void requestRedraw();
  static Renderer* renderer();
};

}  // namespace engine
