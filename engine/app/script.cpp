#include "engine/app/script.h"

#include "engine/app/app.h"
#include "engine/app/scene_dump.h"
#include "engine/io/image_codec.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "engine/platform/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <sstream>

namespace engine {
namespace {

struct Extra {
  int arity;
  Script::Handler handler;
};

std::map<std::string, Extra>& extras() {
  static std::map<std::string, Extra> e;
  return e;
}

// Built-in commands and their argument counts.
const std::map<std::string, int>& builtins() {
  static const std::map<std::string, int> b = {
      {"tap", 2},   {"doubletap", 2}, {"drag", 5}, {"press", 1},      {"wait", 1},
      {"frames", 1}, {"pref", 3},     {"screenshot", 1}, {"dump", 1}, {"scroll", 3},
  };
  return b;
}

bool parseFloat(const std::string& s, float& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool parseInt(const std::string& s, long long& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Splits a line into words; "double quotes" keep spaces, \" and \\ escape inside them.
Result<std::vector<std::string>> words(const std::string& line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size()) { word += line[i++]; continue; }
        if (c == '"') { closed = true; break; }
        word += c;
      }
      if (!closed) return makeError("unclosed quote");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    out.push_back(std::move(word));
  }
  return out;
}

std::string checkArguments(const ScriptCommand& c) {
  auto number = [&](std::size_t i) {
    float f;
    return parseFloat(c.args[i], f);
  };
  auto need = [&](std::initializer_list<std::size_t> indexes) -> std::string {
    for (std::size_t i : indexes)
      if (!number(i)) return fmt::format("argument {} of {} must be a number, not \"{}\"", i + 1, c.name, c.args[i]);
    return {};
  };
  if (c.name == "tap" || c.name == "doubletap") return need({0, 1});
  if (c.name == "drag") return need({0, 1, 2, 3, 4});
  if (c.name == "scroll") return need({0, 1, 2});
  if (c.name == "wait") {
    if (auto e = need({0}); !e.empty()) return e;
    float s;
    parseFloat(c.args[0], s);
    if (s < 0) return "wait needs a time of 0 seconds or more";
  }
  if (c.name == "frames") {
    long long n;
    if (!parseInt(c.args[0], n) || n < 0) return fmt::format("frames needs a whole number of 0 or more, not \"{}\"", c.args[0]);
  }
  if (c.name == "pref") {
    const std::string& type = c.args[0];
    if (type == "int") {
      long long v;
      if (!parseInt(c.args[2], v) || v < INT32_MIN || v > INT32_MAX) return fmt::format("pref int needs a whole number, not \"{}\"", c.args[2]);
    } else if (type == "float") {
      float f;
      if (!parseFloat(c.args[2], f)) return fmt::format("pref float needs a number, not \"{}\"", c.args[2]);
    } else if (type != "string") {
      return fmt::format("pref type must be int, float or string, not \"{}\"", type);
    }
  }
  return {};
}

float num(const std::string& s) {
  float f = 0;
  parseFloat(s, f);
  return f;
}

int framesFor(float seconds) { return static_cast<int>(std::ceil(seconds / App::kHeadlessStep - 1e-4f)); }

void stepFrames(int n) {
  for (int i = 0; i < n; ++i) App::step();
}

std::string runBuiltin(const ScriptCommand& c) {
  const auto& a = c.args;
  if (c.name == "tap") {
    const Vec2 p{num(a[0]), num(a[1])};
    Input::pointerDown(0, p);
    App::step();
    Input::pointerUp(0, p);
    App::step();
  } else if (c.name == "doubletap") {
    const Vec2 p{num(a[0]), num(a[1])};
    for (int i = 0; i < 2; ++i) {
      Input::pointerDown(0, p);
      App::step();
      Input::pointerUp(0, p);
      App::step();
    }
  } else if (c.name == "drag") {
    const Vec2 from{num(a[0]), num(a[1])}, to{num(a[2]), num(a[3])};
    const int n = std::max(1, framesFor(num(a[4])));
    Input::pointerDown(0, from);
    App::step();
    for (int i = 1; i <= n; ++i) {
      Input::pointerMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
      App::step();
    }
    Input::pointerUp(0, to);
    App::step();
  } else if (c.name == "scroll") {
    Input::pointerMove(0, {num(a[0]), num(a[1])});
    Input::scroll(num(a[2]));
    App::step();
  } else if (c.name == "press") {
    GameObject* target = Script::resolvePath(a[0]);
    if (!target) return fmt::format("no object at path \"{}\"", a[0]);
    if (!target->activeInHierarchy()) return fmt::format("the object at \"{}\" is not active", a[0]);
    if (!EventSystem::sendClick(*target)) return fmt::format("the object at \"{}\" takes no press", a[0]);
    App::step();
  } else if (c.name == "wait") {
    stepFrames(framesFor(num(a[0])));
  } else if (c.name == "frames") {
    long long n = 0;
    parseInt(a[0], n);
    stepFrames(static_cast<int>(n));
  } else if (c.name == "pref") {
    if (a[0] == "int") {
      long long v = 0;
      parseInt(a[2], v);
      Prefs::setInt(a[1], static_cast<int>(v));
    } else if (a[0] == "float") {
      Prefs::setFloat(a[1], num(a[2]));
    } else {
      Prefs::setString(a[1], a[2]);
    }
  } else if (c.name == "screenshot") {
    const ImageData image = App::readScreen();
    if (image.rgba.empty()) return "nothing was drawn to take a screenshot of";
    if (Status s = writePngFile(a[0], image); !s) return s.error();
  } else if (c.name == "dump") {
    if (Status s = writeFileAtomically(a[0], SceneDump::everything().dump(1)); !s) return s.error();
  }
  return {};
}

bool isIndex(const std::string& s, long long& out) { return !s.empty() && parseInt(s, out) && out >= 0; }

}  // namespace

void Script::addCommand(const std::string& name, int arity, Handler handler) {
  extras()[name] = {arity, std::move(handler)};
}

Result<std::vector<ScriptCommand>> Script::parse(const std::string& text) {
  std::vector<ScriptCommand> commands;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    auto split = words(line);
    if (!split) return makeError(fmt::format("line {}: {}", number, split.error()));
    auto& w = split.value();
    if (w.empty() || w[0][0] == '#') continue;
    ScriptCommand c{number, w[0], {w.begin() + 1, w.end()}};
    int arity;
    if (auto b = builtins().find(c.name); b != builtins().end()) arity = b->second;
    else if (auto e = extras().find(c.name); e != extras().end()) arity = e->second.arity;
    else return makeError(fmt::format("line {}: unknown command \"{}\"", number, c.name));
    if (arity >= 0 && static_cast<int>(c.args.size()) != arity)
      return makeError(fmt::format("line {}: {} takes {} argument{}, got {}", number, c.name, arity,
                                   arity == 1 ? "" : "s", c.args.size()));
    if (auto e = checkArguments(c); !e.empty()) return makeError(fmt::format("line {}: {}", number, e));
    commands.push_back(std::move(c));
  }
  return commands;
}

Result<std::vector<ScriptCommand>> Script::load(const std::string& path) {
  auto text = readFile(path, 4u << 20);
  if (!text) return makeError(fmt::format("cannot read script {}: {}", path, text.error()));
  return parse(text.value());
}

Status Script::run(const std::vector<ScriptCommand>& commands) {
  for (const ScriptCommand& c : commands) {
    std::string error;
    if (auto e = extras().find(c.name); e != extras().end()) error = e->second.handler(c);
    else error = runBuiltin(c);
    if (!error.empty()) return makeError(fmt::format("line {}: {}: {}", c.line, c.name, error));
  }
  return {};
}

GameObject* Script::resolvePath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (parts.size() < 2) return nullptr;
  long long index = 0;
  Scene* scene = isIndex(parts[0], index) ? SceneManager::getSceneByBuildIndex(static_cast<int>(index))
                                          : SceneManager::getSceneByName(parts[0]);
  if (!scene) return nullptr;
  GameObject* current = nullptr;
  if (isIndex(parts[1], index)) {
    current = scene->root(static_cast<std::size_t>(index));
  } else {
    for (const auto& root : scene->roots())
      if (root->name() == parts[1]) { current = root.get(); break; }
  }
  for (std::size_t i = 2; current && i < parts.size(); ++i) {
    if (isIndex(parts[i], index)) {
      current = current->child(static_cast<std::size_t>(index));
    } else {
      GameObject* next = nullptr;
      for (std::size_t k = 0; k < current->childCount(); ++k)
        if (current->child(k)->name() == parts[i]) { next = current->child(k); break; }
      current = next;
    }
  }
  return current;
}

}  // namespace engine
