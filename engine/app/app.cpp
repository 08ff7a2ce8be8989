#include "engine/app/app.h"

#include "engine/app/frame_update.h"
#include "engine/app/process_end.h"
#include "engine/app/settings_writer.h"

#include "engine/app/script.h"
#include "engine/base/engine_context.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/redraw.h"
#include "engine/gfx/gl_info.h"
#include "engine/gfx/program_store.h"
#include "engine/io/config.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "engine/io/web_request.h"
#include "engine/motion/routines.h"
#include "engine/motion/tween.h"
#include "engine/platform/input.h"
#include "engine/platform/platform_events.h"
#include "engine/platform/window.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_rebuilder.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace engine {
namespace {

struct Running {
  AppOptions options;
  std::unique_ptr<Window> window;
  std::unique_ptr<PlatformEvents> events;
  std::unique_ptr<Renderer> renderer;
  DrawList drawList;
  DrawList overEffects;  // the canvases drawn over the camera's effects
  bool quit = false;
  bool forceRedraw = true;
  bool captureRequested = false;
  bool drewThisFrame = false;
  bool inEndOfFrame = false;
  bool showWhole = true;  // the window's pixels on screen are not known to be the last frame's
  PixelArea toShow;       // what the frames drawn since the last present changed
  ImageData captured;
  std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
  SettingsWriter settingsWriter;
};

Running* running = nullptr;

bool somethingMoves() {
  return Redraw::requested() || Routines::runningCount() > 0 || Tweens::activeCount() > 0 ||
         Input::touchCount() > 0 || Input::hasPendingEvents();
}

void draw() {
  Camera* camera = Camera::main();
  running->drawList.clear();
  FrameDescription frame;
  if (camera) frame.postPasses = camera->postPasses();
  if (frame.postPasses.empty()) {
    CanvasPainter::paint(running->drawList, Screen::width(), Screen::height());
  } else {
    // The effects change the picture under them, not the canvases over them.
    running->overEffects.clear();
    CanvasPainter::paint(running->drawList, Screen::width(), Screen::height(), CanvasPainter::Layer::UnderEffects);
    CanvasPainter::paint(running->overEffects, Screen::width(), Screen::height(), CanvasPainter::Layer::OverEffects);
    frame.overlay = &running->overEffects;
  }
  frame.width = Screen::width();
  frame.height = Screen::height();
  frame.clearColor = camera ? camera->backgroundColor() : Color::black();
  frame.drawList = &running->drawList;
  frame.time = Time::time();
  frame.retained = true;  // only what changed since the last frame is drawn again
  frame.backBufferAge = running->window->backBufferAge();
  running->renderer->render(frame);
  running->toShow = running->toShow.united(running->renderer->lastFrameStats().redrawn);
  running->drewThisFrame = true;
}

// Shows what was drawn; a window that shows parts gets only the changed part.
void present() {
  Running& r = *running;
  const PixelArea area = r.showWhole ? PixelArea{0, 0, Screen::width(), Screen::height()} : r.toShow;
  r.window->present(area.x, area.y, area.width, area.height);
  r.showWhole = false;
  r.toShow = {};
}

void configureLogging() {
  spdlog::set_pattern("[%H:%M:%S.%e] [%l] %v");
  log::openFile(Paths::persistentDataPath() + "/" + AppIdentity::current().folder + ".log");
}

}  // namespace

std::variant<AppOptions, int> App::parseCommandLine(const AppConfig& config, int argc, char** argv) {
  AppIdentity::set(config.identity);
  AppOptions o;
  CLI::App cli{config.description};
  if (!config.version.empty()) cli.set_version_flag("--version", config.version, "Print the version and exit");
  std::string size;
  std::uint32_t seed = 0;
  cli.add_flag("--headless", o.headless, "Run without a display (software rendering, fixed 1/24 s frames)");
  cli.add_option("--size", size, "Screen size WxH in pixels (headless default 1080x1920)");
  auto* seedOption = cli.add_option("--seed", seed, "Seed of the random generator (reproducible runs)");
  cli.add_option("--script", o.scriptPath, "Run a scenario file and exit (implies --headless)")->check(CLI::ExistingFile);
  cli.add_option("--data-dir", o.dataDir,
                 "Folder for saved data (default $" + config.identity.variable("DATA_DIR") + " or the XDG data folder)");
  cli.add_option("--resource-dir", o.resourceDir, "Folder of the installed resources");
  cli.add_option("--set", o.configOverrides, "Override a configuration value: key=value");
  cli.add_option("--frames", o.maxFrames, "Headless: stop after this many frames")->check(CLI::NonNegativeNumber);
  if (config.addOptions) config.addOptions(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end with 0; every mistake on the command line with 2.
    return cli.exit(e) == 0 ? 0 : 2;
  }
  if (!size.empty()) {
    int w = 0, h = 0;
    char x = 0;
    if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 16 || h < 16 || w > 8192 || h > 8192) {
      std::fprintf(stderr, "--size: expected WxH between 16 and 8192, got \"%s\"\n", size.c_str());
      return 2;
    }
    o.width = w;
    o.height = h;
  }
  if (seedOption->count()) o.seed = seed;
  if (!o.scriptPath.empty()) o.headless = true;
  return o;
}

int App::run(const AppConfig& config, const AppOptions& options) {
  AppIdentity::set(config.identity);
  // The engine's state for this run; its modules shut down when it goes, after the frame
  // loop's own objects (declared below) are gone.
  EngineContext context;
  EngineContext::Use useContext(context);
  Running state;
  state.options = options;
  running = &state;
  struct Reset {
    ~Reset() { running = nullptr; }
  } resetOnExit;

  if (Status s = Paths::configure(options.dataDir, options.resourceDir); !s) {
    log::error("{}", s.error());
    return 1;
  }
  configureLogging();
  // Temporary files of writes and downloads that a crash cut short (settings, wallet, cache).
  removeAbandonedTemporaryFiles(Paths::persistentDataPath());
  if (Status s = Config::loadStandardLayers(); !s) log::warn("{}", s.error());
  for (const auto& assignment : options.configOverrides)
    if (Status s = Config::setOverride(assignment); !s) {
      log::error("--set {}: {}", Config::overrideForLog(assignment), s.error());
      return 2;
    }
  if (Status s = Prefs::open(Paths::persistentDataPath() + "/settings.sqlite"); !s)
    log::warn("stored settings are kept in memory only: {}", s.error());

  WindowOptions wo;
  wo.headless = options.headless;
  wo.width = options.width > 0 ? options.width : (options.headless ? 1080 : 540);
  wo.height = options.height > 0 ? options.height : (options.headless ? 1920 : 960);
  wo.contextSuffices = glContextSuffices;
  auto window = Window::create(wo);
  if (!window) {
    log::error("cannot open a window: {}", window.error());
    return 1;
  }
  state.window = std::move(window.value());
  state.events = std::make_unique<PlatformEvents>(*state.window);
  log::info("graphics: {}", glDescription());
  // Linked programs are kept with the data, so later starts skip the shader compiler.
  ProgramStore::use(
      Paths::persistentDataPath() + "/programs", [](const std::string& path) { return readFile(path, 16u << 20); },
      writeFileAtomically);
  state.renderer = std::make_unique<Renderer>();
  if (Status s = state.renderer->init(); !s) {
    log::error("cannot start the renderer: {}", s.error());
    return 1;
  }
  Screen::setSize(state.window->drawableWidth(), state.window->drawableHeight());
  // The desktop never waits for worker threads; headless frames do, so runs repeat exactly.
  WebRequest::setWaitForBackgroundWork(options.headless);
  Random::setFixedSeed(options.seed);
  Random::seedFromTicks(Time::ticks());

  // The script is read once the scenes are registered (a test may register commands there).
  if (config.registerScenes) config.registerScenes();
  std::vector<ScriptCommand> script;
  if (!options.scriptPath.empty()) {
    auto parsed = Script::load(options.scriptPath);
    if (!parsed) {
      std::fprintf(stderr, "%s: %s\n", options.scriptPath.c_str(), parsed.error().c_str());
      return 2;
    }
    script = std::move(parsed.value());
  }

  // The `pref` lines that open a script are settings stored before this start, as an
  // earlier run would have left them: they run before the first scene loads.
  std::size_t leadingPrefs = 0;
  while (leadingPrefs < script.size() && script[leadingPrefs].name == "pref") ++leadingPrefs;
  const std::vector<ScriptCommand> before(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(leadingPrefs));
  script.erase(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(leadingPrefs));
  if (Status s = Script::run(before); !s) {
    std::fprintf(stderr, "%s: %s\n", options.scriptPath.c_str(), s.error().c_str());
    return 2;
  }

  SceneManager::loadScene(0);

  int status = 0;
  if (!options.scriptPath.empty()) {
    step();  // the first frame: start() runs and the stage is drawn
    if (Status s = Script::run(script, [] { return running->quit; }); !s) {
      std::fprintf(stderr, "%s: %s\n", options.scriptPath.c_str(), s.error().c_str());
      // Stopped by a quit (a signal, the window closed): the run did not finish, but the
      // script was sound.
      status = running->quit ? 1 : 2;
    }
  } else {
    while (step()) {
      if (options.headless && options.maxFrames > 0 && Time::frameCount() >= options.maxFrames) break;
    }
  }
  World::sendApplicationQuit();
  if (Status s = Prefs::save(); !s) log::warn("stored settings not saved: {}", s.error());
  // A headless run whose settings did not all reach the disk does not end as a success.
  if (options.headless && status == 0 && Prefs::failedSaves() > 0) {
    std::fprintf(stderr, "stored settings could not be saved (%d failed writes; see the log)\n", Prefs::failedSaves());
    status = 3;
  }
  context.reset();  // routines, tweens, then the scenes, while the renderer is still there
  // The process ends next: its GL context, the textures' storage and the window go with it.
  if (config.endsProcess && endProcessSkipsTearDown()) (void)state.window.release();
  return status;
}

bool App::step() {
  Running& r = *running;
  if (r.quit) return false;
  const bool headless = r.options.headless;
  if (!headless && !somethingMoves() && !r.forceRedraw) {
    // Nothing moves: sleep until the next event (or a second passes, for timers), or until
    // changed settings are due to be written.
    const double due = r.settingsWriter.secondsUntilDue(Time::unscaledTime());
    PlatformEvents::wait(due < 0.0 ? 1000 : std::clamp(static_cast<int>(due * 1000.0) + 1, 1, 1000));
  }
  r.events->poll([&r](AppEvent e) {
    switch (e) {
      case AppEvent::Quit: r.quit = true; break;
      case AppEvent::Pause: World::sendApplicationPause(true); break;
      case AppEvent::Resume: World::sendApplicationPause(false); break;
      case AppEvent::Exposed:
        r.showWhole = true;
        r.forceRedraw = true;
        break;
    }
  });
  if (r.quit) return false;
  Screen::setSize(r.window->drawableWidth(), r.window->drawableHeight());

  float dt = kHeadlessStep;
  if (!headless) {
    const auto now = std::chrono::steady_clock::now();
    dt = std::min(std::chrono::duration<float>(now - r.lastFrame).count(), 1.0f / 3.0f);
    r.lastFrame = now;
  }
  runFrameUpdate(dt);  // layout changes request the redraw decided below

  Camera* camera = Camera::main();
  r.drewThisFrame = false;
  if (Redraw::requested() || r.forceRedraw || r.captureRequested || (camera && camera->hasAnimatedEffects())) {
    Redraw::clear();
    r.forceRedraw = false;
    draw();
  }
  r.inEndOfFrame = true;
  Routines::resumeEndOfFrame();
  r.inEndOfFrame = false;
  if (r.captureRequested && r.drewThisFrame) {
    r.captured = r.renderer->readPixels(nullptr, Screen::width(), Screen::height());
    r.captureRequested = false;
  }
  if (r.drewThisFrame) present();
  World::flushDestroyed();
  r.settingsWriter.endOfFrame(Time::unscaledTime());

  if (!headless && Time::targetFrameRate() > 0) {
    const auto frameEnd = r.lastFrame + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                            std::chrono::duration<double>(1.0 / Time::targetFrameRate()));
    std::this_thread::sleep_until(frameEnd);
  }
  return !r.quit;
}

void App::quit() {
  if (running) running->quit = true;
}

bool App::isHeadless() { return running && running->options.headless; }

void App::requestRedraw() {
  if (running) running->forceRedraw = true;
}

Renderer* App::renderer() { return running ? running->renderer.get() : nullptr; }

ImageData App::readScreen() {
  if (!running) return {};
  Running& r = *running;
  if (r.inEndOfFrame) {
    if (!r.drewThisFrame) draw();
    return r.renderer->readPixels(nullptr, Screen::width(), Screen::height());
  }
  r.captureRequested = true;
  step();
  r.captureRequested = false;
  return std::move(r.captured);
}

}  // namespace engine
