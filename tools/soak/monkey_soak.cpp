// The monkey soak: long random scripts of taps, double taps, drags, presses on random active
// buttons, slider moves and waits, played on the real app to look for crashes, sanitizer
// reports and growing memory.
//
//   vellory_monkey write SEED SECONDS [WIDTH HEIGHT] > soak.vs
//       writes a script of SECONDS of app time for a screen of WIDTH x HEIGHT pixels
//       (default 1080 x 1920); the same seed gives the same script.
//   vellory_monkey [vellory options] --script soak.vs
//       runs it like `vellory --script`, with the commands below besides the usual ones.
//
// The script cannot know which buttons are on show when its line comes, so presses and
// slider moves are commands of their own that choose at that moment, from the state dump,
// among the buttons (sliders) that are active and not disabled, with the line's seed:
//   monkey-press SEED     a click on one of them (nothing when there is none)
//   monkey-slide SEED     one of the sliders to a random value in its range
//   monkey-memory         writes the frame, app time, resident and peak memory to stderr
//
// After each press and slider move the monkey also reads its peak memory; when it rose by
// kPeakStepKiB or more since the last look, it writes the rise with the frame and the last
// presses and slider moves, so that a step in peak memory can be traced to what caused it.

#include "app/vellory_identity.h"
#include "engine/app/app.h"
#include "engine/app/scene_dump.h"
#include "engine/app/script.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/slider.h"
#include "scenes/script_commands.h"
#include "scenes/stage_scene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Json = nlohmann::json;

// Paths (by index) of the active objects with `component` whose widget state is not disabled.
void collect(const Json& object, const std::string& path, const char* component, std::vector<std::string>& out) {
  if (!object.value("active", false)) return;
  const Json& components = object.value("components", Json::array());
  bool has = false;
  for (const Json& c : components) has = has || c == component;
  if (has && object.value("state", "") != "disabled") out.push_back(path);
  const Json& children = object.value("children", Json::array());
  for (std::size_t i = 0; i < children.size(); ++i) collect(children[i], path + "/" + std::to_string(i), component, out);
}

std::vector<std::string> activeWidgets(const char* component) {
  const Json dump = engine::SceneDump::everything();
  std::vector<std::string> out;
  for (const Json& scene : dump.value("scenes", Json::array())) {
    const std::string index = std::to_string(scene.value("buildIndex", -1));
    const Json& roots = scene.value("roots", Json::array());
    for (std::size_t r = 0; r < roots.size(); ++r) collect(roots[r], index + "/" + std::to_string(r), component, out);
  }
  return out;
}

long statusKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string_view(field).size()));
  return -1;
}

constexpr long kPeakStepKiB = 4 * 1024;

// The last few presses and slider moves, and the peak memory at the last look.
struct Recent {
  std::deque<std::string> actions;
  long peakKiB = -1;
};

Recent& recent() {
  static Recent r;
  return r;
}

void noteAction(const std::string& what) {
  Recent& r = recent();
  r.actions.push_back("frame " + std::to_string(engine::Time::frameCount()) + " " + what);
  if (r.actions.size() > 4) r.actions.pop_front();
}

void checkPeak() {
  Recent& r = recent();
  const long peak = statusKiB("VmHWM:");
  if (r.peakKiB >= 0 && peak - r.peakKiB >= kPeakStepKiB) {
    std::fprintf(stderr, "monkey: peak rose from %ld to %ld MiB by frame %lld; last actions:\n", r.peakKiB / 1024,
                 peak / 1024, static_cast<long long>(engine::Time::frameCount()));
    for (const std::string& a : r.actions) std::fprintf(stderr, "monkey:   %s\n", a.c_str());
  }
  r.peakKiB = peak;
}

// The widget's path and its name with its parent's, e.g. 1/0/3 "Tabs/Camera".
std::string describe(const std::string& path, const engine::GameObject* target) {
  std::string name = target ? target->name() : std::string("?");
  if (target && target->parent()) name = target->parent()->name() + "/" + name;
  return path + " \"" + name + "\"";
}

std::string press(std::uint32_t seed) {
  checkPeak();
  const std::vector<std::string> buttons = activeWidgets("Button");
  if (!buttons.empty()) {
    std::mt19937 random(seed);
    const std::string& path = buttons[random() % buttons.size()];
    engine::GameObject* target = engine::Script::resolvePath(path);
    noteAction("press " + describe(path, target));
    if (target) engine::EventSystem::sendClick(*target);
  }
  engine::App::step();
  return {};
}

std::string slide(std::uint32_t seed) {
  checkPeak();
  const std::vector<std::string> sliders = activeWidgets("Slider");
  if (!sliders.empty()) {
    std::mt19937 random(seed);
    const std::string& path = sliders[random() % sliders.size()];
    engine::GameObject* target = engine::Script::resolvePath(path);
    noteAction("slide " + describe(path, target));
    if (target) {
      if (auto* slider = target->getComponent<engine::Slider>()) {
        const float t = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
        slider->setValue(slider->minValue() + t * (slider->maxValue() - slider->minValue()));
      }
    }
  }
  engine::App::step();
  return {};
}

void registerMonkeyCommands() {
  engine::Script::addCommand({.name = "monkey-press", .usage = "SEED", .doc = "a click on a random active button",
                              .frames = "1", .arity = 1},
                             [](engine::ScriptArgs& a) { return static_cast<std::uint32_t>(a.whole(0, 0, 4294967295LL)); },
                             press);
  engine::Script::addCommand({.name = "monkey-slide", .usage = "SEED", .doc = "a random active slider to a random value",
                              .frames = "1", .arity = 1},
                             [](engine::ScriptArgs& a) { return static_cast<std::uint32_t>(a.whole(0, 0, 4294967295LL)); },
                             slide);
  engine::Script::addCommand({.name = "monkey-memory", .usage = "", .doc = "frame, app time and memory to stderr",
                              .frames = "0", .arity = 0},
                             [](engine::ScriptArgs&) { return 0; },
                             [](int) {
                               std::fprintf(stderr, "monkey: frame %lld, app time %.0f s, rss %ld MiB, peak %ld MiB\n",
                                            static_cast<long long>(engine::Time::frameCount()),
                                            static_cast<double>(engine::Time::unscaledTime()),
                                            statusKiB("VmRSS:") / 1024, statusKiB("VmHWM:") / 1024);
                               return std::string();
                             });
}

// A random script of `seconds` of app time.
void writeScript(std::uint32_t seed, double seconds, int width, int height) {
  std::mt19937 random(seed);
  const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  const auto x = [&] { return static_cast<int>(uniform(0, width)); };
  const auto y = [&] { return static_cast<int>(uniform(0, height)); };
  std::cout << "# monkey soak, seed " << seed << ", " << seconds << " s of app time at " << width << " x " << height
            << "\npref int intro 1\nmonkey-memory\n";
  double time = 0, nextReport = 60;
  while (time < seconds) {
    const int pick = static_cast<int>(uniform(0, 100));
    if (pick < 25) {
      std::cout << "tap " << x() << " " << y() << "\n";
      time += 2.0 / 24;
    } else if (pick < 35) {
      std::cout << "doubletap " << x() << " " << y() << "\n";
      time += 4.0 / 24;
    } else if (pick < 45) {
      const double s = uniform(0.05, 0.8);
      std::cout << "drag " << x() << " " << y() << " " << x() << " " << y() << " " << s << "\n";
      time += s + 2.0 / 24;
    } else if (pick < 75) {
      std::cout << "monkey-press " << random() << "\n";
      time += 1.0 / 24;
    } else if (pick < 85) {
      std::cout << "monkey-slide " << random() << "\n";
      time += 1.0 / 24;
    } else {
      const double s = uniform(0.05, 1.5);
      std::cout << "wait " << s << "\n";
      time += s;
    }
    if (time >= nextReport) {
      std::cout << "monkey-memory\n";
      nextReport += 60;
    }
  }
  std::cout << "monkey-memory\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string_view(argv[1]) == "write") {
    const int width = argc >= 6 ? std::stoi(argv[4]) : 1080;
    const int height = argc >= 6 ? std::stoi(argv[5]) : 1920;
    writeScript(static_cast<std::uint32_t>(std::stoul(argv[2])), std::stod(argv[3]), width, height);
    return 0;
  }
  engine::AppIdentity::set(velloryIdentity());
  engine::AppConfig config;
  config.identity = velloryIdentity();
  config.description = "Vellory's monkey soak (see tools/soak/monkey_soak.cpp)";
  config.registerScenes = [] { scenes::registerStageScene(); };
  auto parsed = engine::App::parseCommandLine(config, argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  engine::AppOptions options = std::get<engine::AppOptions>(parsed);
  // The monkey presses the camera's buttons: unless told otherwise, its photos and GIFs go
  // to the run's data folder, not the person's pictures folder.
  const bool albumSet = std::any_of(options.configOverrides.begin(), options.configOverrides.end(),
                                    [](const std::string& o) { return o.rfind("capture.album_dir", 0) == 0; });
  if (!albumSet && !options.dataDir.empty())
    options.configOverrides.push_back("capture.album_dir=" + options.dataDir + "/album");
  scenes::registerScriptCommands();
  registerMonkeyCommands();
  return engine::App::run(config, options);
}
