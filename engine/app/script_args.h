#pragma once
// What a script command declares (ScriptCommandInfo) and the reading of its arguments into
// values when the script is parsed (ScriptArgs). See script.h for adding a command.

#include "engine/base/math.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How many arguments a command takes: exactly n, or from min to max.
struct ScriptArity {
  int min = 0, max = 0;
  constexpr ScriptArity(int n = 0) : min(n), max(n) {}  // `.arity = 2`
  constexpr ScriptArity(int lowest, int highest) : min(lowest), max(highest) {}
};

// What a command declares, for the parser and for the table in docs/scripts.md.
struct ScriptCommandInfo {
  std::string name;    // "drag"
  std::string usage;   // its arguments as the table shows them: "X1 Y1 X2 Y2 SECONDS"
  std::string doc;     // one line: what it does
  std::string frames;  // how many frames it takes: "2 + SECONDS·24"
  ScriptArity arity;
};

// The arguments of one line, read into values. Each reader checks its argument; the first
// wrong one is kept as the line's error and later reads return a zero value.
class ScriptArgs {
 public:
  ScriptArgs(const ScriptCommandInfo& info, const std::vector<std::string>& words);

  std::size_t size() const { return words_.size(); }
  // The argument as written ("" past the end).
  const std::string& text(std::size_t i) const;
  // A finite number, from min to max when they are given.
  float number(std::size_t i);
  float number(std::size_t i, float min, float max);
  // A whole number from min to max.
  long long whole(std::size_t i, long long min, long long max);
  // A position on the screen, in pixels (within kMaxPosition of the origin).
  Vec2 position(std::size_t x, std::size_t y);
  // A colour written #rrggbb (opaque).
  Color color(std::size_t i);
  // The index of the argument among `words` ("on", "off" ...).
  int oneOf(std::size_t i, std::initializer_list<std::string_view> words);

  // Marks the line wrong (the first failure is the one reported).
  void fail(std::string message);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // Positions reach this far from the origin in either direction (beyond any screen).
  static constexpr float kMaxPosition = 100000;
  // Durations (wait, drag) reach one day of app time; frame counts the frames of that day.
  static constexpr float kMaxSeconds = 86400;
  static constexpr long long kMaxFrames = 86400LL * 24;

 private:
  // The argument's name for messages: its word in `usage`, or "argument N".
  std::string nameOf(std::size_t i) const;

  const ScriptCommandInfo& info_;
  const std::vector<std::string>& words_;
  std::string error_;
};

}  // namespace engine
