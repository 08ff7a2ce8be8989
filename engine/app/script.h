#pragma once
// Scripted runs: a scenario file drives the app like a person would, one command a line.
// See docs/scripts.md for the language. Parsing checks every line before anything runs;
// an unknown command or a bad argument stops with its line number.

#include "engine/base/math.h"
#include "engine/base/result.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct ScriptCommand {
  int line = 0;
  std::string name;
  std::vector<std::string> args;
};

class Script {
 public:
  // An extra command: `arity` arguments (-1: any number), run with the parsed command.
  // Returns an error message to stop the run, or an empty string.
  using Handler = std::function<std::string(const ScriptCommand&)>;
  static void addCommand(const std::string& name, int arity, Handler handler);

  static Result<std::vector<ScriptCommand>> parse(const std::string& text);
  static Result<std::vector<ScriptCommand>> load(const std::string& path);
  // Runs the commands, stepping frames through App::step(). Errors carry the line number.
  static Status run(const std::vector<ScriptCommand>& commands);

  // Resolves a scene path such as "1/0/0/3" or "menu/Canvas/Save": the scene by build index
  // or name, then the root by index or name, then children by index or name.
  static class GameObject* resolvePath(const std::string& path);
};

}  // namespace engine
