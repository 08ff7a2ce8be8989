/*
 * Turns a scenario text into a list of ready actions and runs them in order. parse() splits a line
 * into words, looks the first one up in the shared registry, checks the argument count and lets
 * the entry's parser build the action; the first bad line ends it with an error. run() then calls
 * the actions until one returns a text or the program is asked to quit. resolvePath() stands apart
 * from both and walks the scene tree along a slash-separated path.
 */
#include "engine/app/script.h"

#include "engine/app/script_builtins.h"
#include "engine/app/widget_commands.h"
#include "engine/io/paths.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <sstream>

namespace engine {
namespace {

struct Entry {
  ScriptCommandInfo info;
  std::function<ScriptAction(ScriptArgs&)> parser;
};

struct Registry {
  std::vector<Entry> entries;
  bool seeded = false;
};

// The commands, the engine's own registered first (on first use, so parsing needs no
// running app).
Registry& registry() {
  static Registry r;
  if (!r.seeded) {
    // Set before the registrations, because they come back into registry() through
    // addParsedCommand(); with the flag still false that would recurse without end.
    r.seeded = true;
    ScriptBuiltins::registerAll();
    WidgetCommands::registerAll();
  }
  return r;
}

// The pointer leads into the registry's vector, so a later registration can leave it dangling. Use
// it at once and do not store it.
const Entry* find(const std::string& name) {
  const auto& entries = registry().entries;
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.info.name == name; });
  return it == entries.end() ? nullptr : &*it;
}

std::string arityText(ScriptArity a) {
  if (a.min == a.max) return fmt::format("{} argument{}", a.min, a.min == 1 ? "" : "s");
  // A min of 1 and a max of 2 give "1 or 2 arguments"; 1 and 3 fall through to "1 to 3 arguments".
  if (a.max == a.min + 1) return fmt::format("{} or {} arguments", a.min, a.max);
  return fmt::format("{} to {} arguments", a.min, a.max);
}

// A table cell: a "|" would end it.
std::string cell(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

// Splits a line into words; "double quotes" keep spaces, \" and \\ escape inside them.
Result<std::vector<std::string>> words(const std::string& line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::string word;
    // A quote counts only at the start of a word: a"b c" splits into a"b and c". The closing quote
    // ends the word even without a space after it, and "" gives an empty word.
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        // Whatever follows the backslash is taken as it stands, so \n gives a plain n. A backslash
        // that ends the line is kept as text, and the quote then counts as unclosed.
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

// The whole word must be a number that fits: "3" passes, while "3a", "+3", "-1" and an empty word
// do not. `out` may be changed even when the result is false.
bool isIndex(const std::string& s, long long& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return !s.empty() && ec == std::errc() && ptr == end && out >= 0;
}

}  // namespace

void Script::addParsedCommand(ScriptCommandInfo info, Parser parser) {
  // This call seeds the engine's commands first, so a program's command of the same name replaces
  // the engine's and not the other way round.
  auto& entries = registry().entries;
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.info.name == info.name; });
  if (it != entries.end()) *it = {std::move(info), std::move(parser)};
  else entries.push_back({std::move(info), std::move(parser)});
}

std::vector<ScriptCommandInfo> Script::commands() {
  std::vector<ScriptCommandInfo> out;
  for (const Entry& e : registry().entries) out.push_back(e.info);
  return out;
}

std::string Script::commandTable() {
  std::string table = "| Command | What it does | Frames |\n|---|---|---|\n";
  for (const Entry& e : registry().entries) {
    const std::string call = e.info.usage.empty() ? e.info.name : e.info.name + " " + e.info.usage;
    table += fmt::format("| `{}` | {} | {} |\n", cell(call), cell(e.info.doc), cell(e.info.frames));
  }
  return table;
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
    // The first word may be empty (from ""); [0] of an empty std::string is then '\0', so the line
    // goes on to the lookup.
    if (w.empty() || w[0][0] == '#') continue;
    ScriptCommand c{number, w[0], {w.begin() + 1, w.end()}, {}};
    const Entry* entry = find(c.name);
    if (!entry) return makeError(fmt::format("line {}: unknown command \"{}\"", number, c.name));
    const ScriptArity arity = entry->info.arity;
    const int count = static_cast<int>(c.args.size());
    if (count < arity.min || count > arity.max)
      return makeError(fmt::format("line {}: {} takes {}, got {}", number, c.name, arityText(arity), count));
    ScriptArgs args(entry->info, c.args);
    c.action = entry->parser(args);
    // The parser returns an action even after a bad argument; the failure shows only here, and
    // that action is dropped without being run.
    if (args.failed()) return makeError(fmt::format("line {}: {}: {}", number, c.name, args.error()));
    commands.push_back(std::move(c));
  }
  return commands;
}

// Only a read failure names the path; errors from parse() carry just the line number.
Result<std::vector<ScriptCommand>> Script::load(const std::string& path) {
  auto text = readFile(path, 4u << 20);
  if (!text) return makeError(fmt::format("cannot read script {}: {}", path, text.error()));
  return parse(text.value());
}

// The quit check comes before a line, not after it, so a quit during the last line still counts as
// success.
Status Script::run(const std::vector<ScriptCommand>& commands, const std::function<bool()>& stopped) {
  for (const ScriptCommand& c : commands) {
    // Frames no longer advance after a quit: later lines would act on a world that stands still.
    if (stopped && stopped())
      return makeError(fmt::format("line {}: {}: not run: the program was asked to quit", c.line, c.name));
    if (std::string error = c.action(); !error.empty())
      return makeError(fmt::format("line {}: {}: {}", c.line, c.name, error));
  }
  return {};
}

// "1/0/0/3" takes the scene with build index 1, its root 0, that root's child 0 and then child 3.
// A number is tried only as an index, so an object named "3" cannot be reached by its name.
GameObject* Script::resolvePath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // A scene alone names no object, so a path needs at least two parts.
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
  // A miss leaves `current` null, which ends the loop and becomes the result.
  for (std::size_t i = 2; current && i < parts.size(); ++i) {
    if (isIndex(parts[i], index)) {
      current = current->child(static_cast<std::size_t>(index));
    } else {
      GameObject* next = nullptr;
      // Among siblings of one name the first is taken; the others need their index.
      for (std::size_t k = 0; k < current->childCount(); ++k)
        if (current->child(k)->name() == parts[i]) { next = current->child(k); break; }
      current = next;
    }
  }
  return current;
}

}  // namespace engine
