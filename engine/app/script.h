#pragma once
// Scripted runs: a scenario file drives the app like a person would, one command a line (the
// language is docs/scripts.md).
//
// Contents: ScriptCommand (one parsed line), Script (the command registry, parsing,
// running, scene paths). script_args.h declares what a command declares (ScriptCommandInfo)
// and the reading of its arguments (ScriptArgs).
//
// Every command declares its arguments and a one-line doc, reads its arguments into a value
// of its own type when the script is parsed, and runs with that value when its line comes.
// So the whole file is checked before the first frame: a bad line anywhere stops the run
// with its number before anything ran. The command table of docs/scripts.md is
// Script::commandTable() (a test compares them). Parsing needs no running app: a program
// that links engine_app can call Script::parse on any text.
//
// Adding a command (from engine/, src/ or scenes/; the system's own commands are registered
// in scenes/script_commands.cpp, which the app calls in every mode before the script is read):
//
//   struct Picker { float h, s, b; };
//   engine::Script::addCommand(
//       {.name = "picker", .usage = "H S B", .doc = "move the colour picker's sliders", .frames = "1",
//        .arity = 3},
//       [](engine::ScriptArgs& a) { return Picker{a.number(0, 0, 1), a.number(1, 0, 1), a.number(2, 0, 1)}; },
//       [](const Picker& p) -> std::string { ...; engine::App::step(); return {}; });
//
// The readers of ScriptArgs record the first argument that is wrong (its name comes from
// `usage`), so a parse function reads every argument and returns; a check of its own calls
// fail(). The run function returns "" when it ran, or the reason the run stops.

#include "engine/app/script_args.h"
#include "engine/base/result.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class GameObject;

// What a parsed line does when its turn comes: "" when it ran, else why the run stops.
using ScriptAction = std::function<std::string()>;

// One parsed line: its number, its words and what it does.
struct ScriptCommand {
  int line = 0;
  std::string name;
  std::vector<std::string> args;
  ScriptAction action;
};

class Script {
 public:
  // Registers a command; one of the same name is replaced in its place. `parse` reads the
  // arguments into a value (any copyable type) from a ScriptArgs&; `run` takes that value.
  template <class Parse, class Run>
  static void addCommand(ScriptCommandInfo info, Parse parse, Run run) {
    addParsedCommand(std::move(info), [parse, run](ScriptArgs& args) -> ScriptAction {
      auto value = parse(args);
      return [run, value = std::move(value)]() -> std::string { return run(value); };
    });
  }
  // A command whose arguments are all text: `run` takes them as written.
  template <class Run>
  static void addCommand(ScriptCommandInfo info, Run run) {
    addCommand(std::move(info), [](ScriptArgs& a) {
      std::vector<std::string> words;
      for (std::size_t i = 0; i < a.size(); ++i) words.push_back(a.text(i));
      return words;
    }, std::move(run));
  }

  // Every command, in the order they were registered (the engine's first).
  static std::vector<ScriptCommandInfo> commands();
  // The command table of docs/scripts.md, one Markdown row a command after its header.
  static std::string commandTable();

  static Result<std::vector<ScriptCommand>> parse(const std::string& text);
  static Result<std::vector<ScriptCommand>> load(const std::string& path);
  // Runs the commands, stepping frames through App::step(). Errors carry the line number.
  // Once stopped() holds (the program was asked to quit) no further line runs.
  static Status run(const std::vector<ScriptCommand>& commands, const std::function<bool()>& stopped = {});

  // Resolves a scene path such as "1/0/0/3" or "menu/Canvas/Save": the scene by build index
  // or name, then the root by index or name, then children by index or name.
  static GameObject* resolvePath(const std::string& path);

 private:
  using Parser = std::function<ScriptAction(ScriptArgs&)>;
  static void addParsedCommand(ScriptCommandInfo info, Parser parser);
};

}  // namespace engine
