#pragma once
// The application: start-up (log, folders, configuration, stored settings, window,
// renderer, scene 0), the frame loop, pause and quit, and headless scripted runs.
//
// A frame: platform events -> input -> pending scene loads -> pointer events -> update() ->
// routines -> tweens -> lateUpdate() -> draw (only when something changed) -> end-of-frame
// routines (screen reads) -> present -> deferred destroys. Desktop frames follow the target
// frame rate and wait for events while nothing moves; headless frames step 1/24 s.

#include "engine/base/result.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Window;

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
  // Start on the widget gallery instead of the portrait stage.
  bool gallery = false;
  // Start on the effects demo instead of the portrait stage (--effects).
  bool effects = false;
  // --try KIND PICTURE: an item the portrait wears from the start, to look at it.
  std::string tryKind, tryPicture;
};

class App {
 public:
  static constexpr float kHeadlessStep = 1.0f / 24.0f;

  // Parses the command line; on --help, --version or an error prints and returns the exit
  // status. `versionText` is what --version prints (no --version option when empty).
  static std::variant<AppOptions, int> parseCommandLine(int argc, char** argv, const std::string& versionText = {});

  // Runs the whole program; returns the process exit status. `registerScenes` registers the
  // scene builders before scene 0 loads.
  static int run(const AppOptions& options, const std::function<void()>& registerScenes);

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
