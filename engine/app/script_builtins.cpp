/*
 * Registers the engine's own script commands. Each has a description, a function that runs it and,
 * for most, a reader that first turns the ScriptArgs into the value that function takes; press,
 * screenshot and dump get the plain words instead. A run function returns an empty string on
 * success, or the message of what went wrong. The pointer commands hand their events to Input and
 * then call App::step(), so that a frame sees each state before the next one replaces it.
 */
#include "engine/app/script_builtins.h"

#include "engine/app/app.h"
#include "engine/app/scene_dump.h"
#include "engine/app/script.h"
#include "engine/io/image_codec.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "engine/platform/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"

#include <climits>
#include <cmath>
#include <fmt/format.h>
#include <string>
#include <variant>

namespace engine {
namespace {

// Whole frames for a time of app time; a time within a ten-thousandth of a frame of a whole
// number of frames takes that number.
int framesFor(float seconds) { return static_cast<int>(std::ceil(seconds / App::kHeadlessStep - 1e-4f)); }

void stepFrames(long long n) {
  for (long long i = 0; i < n; ++i) App::step();
}

// The upper limit also keeps framesFor() inside an int: at 24 frames a second, 86400 seconds are
// 2,073,600 frames.
float seconds(ScriptArgs& a, std::size_t i) { return a.number(i, 0, ScriptArgs::kMaxSeconds); }

// steps must be at least 1, because drag() divides by it; the command's reader sees to that.
struct Drag {
  Vec2 from, to;
  int steps;
};

struct Scroll {
  Vec2 at;
  float delta;
};

// The type held in value decides which Prefs setter writePref() calls.
struct Pref {
  std::string key;
  std::variant<int, float, std::string> value;
};

std::string tap(Vec2 p) {
  // Down and up get a frame each; without the step between them, both would fall into the same
  // frame.
  Input::pointerDown(0, p);
  App::step();
  Input::pointerUp(0, p);
  App::step();
  return {};
}

std::string drag(const Drag& d) {
  Input::pointerDown(0, d.from);
  App::step();
  // Starts at 1 because the touch down already stands at the start. With 4 steps from x = 0 to x =
  // 100 the moves go to 25, 50, 75 and 100, so the last one lands on the end point before the
  // touch lifts.
  for (int i = 1; i <= d.steps; ++i) {
    Input::pointerMove(0, d.from + (d.to - d.from) * (static_cast<float>(i) / static_cast<float>(d.steps)));
    App::step();
  }
  Input::pointerUp(0, d.to);
  App::step();
  return {};
}

std::string press(const std::vector<std::string>& a) {
  // The path is looked up when the command runs, so it can name an object that an earlier command
  // brought into the scene.
  GameObject* target = Script::resolvePath(a[0]);
  if (!target) return fmt::format("no object at path \"{}\"", a[0]);
  if (!target->activeInHierarchy()) return fmt::format("the object at \"{}\" is not active", a[0]);
  // A refused click returns before the step, so a failed press runs no frame.
  if (!EventSystem::sendClick(*target)) return fmt::format("the object at \"{}\" takes no press", a[0]);
  App::step();
  return {};
}

Pref readPref(ScriptArgs& a) {
  Pref p{a.text(1), {}};
  // The cases follow the order of the words. An unknown type also comes back as 0 and is read as
  // an int, but the line's error stays the one about the type, since the first failure is kept.
  switch (a.oneOf(0, {"int", "float", "string"})) {
    // The limits make the cast to int lossless.
    case 0: p.value = static_cast<int>(a.whole(2, INT_MIN, INT_MAX)); break;
    case 1: p.value = a.number(2); break;
    default: p.value = a.text(2); break;
  }
  return p;
}

std::string writePref(const Pref& p) {
  // get_if gives null for a type that is not held, so by the last branch only the string is left
  // and std::get cannot throw.
  if (const int* i = std::get_if<int>(&p.value)) Prefs::setInt(p.key, *i);
  else if (const float* f = std::get_if<float>(&p.value)) Prefs::setFloat(p.key, *f);
  else Prefs::setString(p.key, std::get<std::string>(p.value));
  return {};
}

std::string screenshot(const std::vector<std::string>& a) {
  const ImageData image = App::readScreen();
  // Without pixels the command fails here, before a file is written.
  if (image.rgba.empty()) return "nothing was drawn to take a screenshot of";
  if (Status s = writePngFile(a[0], image); !s) return s.error();
  return {};
}

std::string dump(const std::vector<std::string>& a) {
  // Steps no frame of its own, so it writes the state that the earlier commands left.
  if (Status s = writeFileAtomically(a[0], SceneDump::everything().dump(1)); !s) return s.error();
  return {};
}

}  // namespace

void ScriptBuiltins::registerAll() {
  Script::addCommand({.name = "tap", .usage = "X Y", .doc = "touch down at (X, Y), then up", .frames = "2", .arity = 2},
                     [](ScriptArgs& a) { return a.position(0, 1); }, tap);
  Script::addCommand(
      {.name = "doubletap", .usage = "X Y", .doc = "two taps at (X, Y), their touches 2 frames (1/12 s) apart",
       .frames = "4", .arity = 2},
      [](ScriptArgs& a) { return a.position(0, 1); },
      [](Vec2 p) {
        // The first result can be dropped because tap() returns an empty string in every case. The
        // touches go down in frames 1 and 3 and lift in frames 2 and 4.
        tap(p);
        return tap(p);
      });
  Script::addCommand(
      {.name = "drag", .usage = "X1 Y1 X2 Y2 SECONDS",
       .doc = "touch down at the start, move in even steps for SECONDS, up at the end", .frames = "2 + SECONDS·24",
       .arity = 5},
      [](ScriptArgs& a) {
        // Read in the order of the line, so that the error reported is that of the leftmost wrong
        // argument.
        const Vec2 from = a.position(0, 1), to = a.position(2, 3);
        // A time of 0 gives no frames, so the minimum of 1 keeps one move to the end point and
        // avoids a division by zero. One second gives 24 moves, 26 frames with the down and the
        // up.
        return Drag{from, to, std::max(1, framesFor(seconds(a, 4)))};
      },
      drag);
  Script::addCommand(
      {.name = "scroll", .usage = "X Y DELTA", .doc = "mouse wheel at (X, Y); positive DELTA scrolls away from the user",
       .frames = "1", .arity = 3},
      [](ScriptArgs& a) {
        const Vec2 at = a.position(0, 1);
        return Scroll{at, a.number(2, -1000, 1000)};
      },
      [](const Scroll& s) {
        // The pointer moves first, so that the wheel turns at the given position in the same
        // frame.
        Input::pointerMove(0, s.at);
        Input::scroll(s.delta);
        App::step();
        return std::string();
      });
  Script::addCommand(
      {.name = "press", .usage = "PATH", .doc = "a click on the object at PATH, as if tapped (it must take clicks)",
       .frames = "1", .arity = 1},
      press);
  Script::addCommand({.name = "wait", .usage = "SECONDS", .doc = "let app time pass", .frames = "SECONDS·24, rounded up",
                      .arity = 1},
                     [](ScriptArgs& a) { return framesFor(seconds(a, 0)); },
                     [](int frames) {
                       // 0.1 seconds are 2.4 frames and run as 3; 0 seconds run none.
                       stepFrames(frames);
                       return std::string();
                     });
  Script::addCommand({.name = "frames", .usage = "N", .doc = "run N frames", .frames = "N", .arity = 1},
                     [](ScriptArgs& a) { return a.whole(0, 0, ScriptArgs::kMaxFrames); },
                     [](long long n) {
                       stepFrames(n);
                       return std::string();
                     });
  Script::addCommand({.name = "pref", .usage = "int|float|string KEY VALUE",
                      .doc = "write a stored setting (saved with the others)", .frames = "0", .arity = 3},
                     readPref, writePref);
  Script::addCommand({.name = "screenshot", .usage = "FILE.png", .doc = "draw the current frame and write it as PNG",
                      .frames = "1", .arity = 1},
                     screenshot);
  Script::addCommand(
      {.name = "dump", .usage = "FILE.json", .doc = "write the state dump (below)", .frames = "0", .arity = 1}, dump);
}

}  // namespace engine
