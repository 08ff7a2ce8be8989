/*
 * Turns the words of one script line into typed values, checking each against the form and range
 * its reader asks for. A bad word goes to fail() and the reader returns zero, or black for a
 * colour, so a command can read all its arguments in a row and the caller looks at failed()
 * afterwards. Messages name an argument by its word in the command's usage text.
 */
#include "engine/app/script_args.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace engine {
namespace {

// text() returns a reference, so the empty result needs an object that outlives the call.
const std::string kNone;

// The words of `usage` as argument names: "[#rrggbb]" names the third argument "#rrggbb".
std::vector<std::string> usageWords(const std::string& usage) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < usage.size()) {
    while (i < usage.size() && usage[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < usage.size() && usage[i] != ' ') ++i;
    // Trailing spaces leave an empty word here, which the check below drops.
    std::string word = usage.substr(start, i - start);
    std::erase_if(word, [](char c) { return c == '[' || c == ']'; });
    if (!word.empty()) out.push_back(std::move(word));
  }
  return out;
}

}  // namespace

// Both parameters are kept as references, so the command info and the words must outlive this
// object.
ScriptArgs::ScriptArgs(const ScriptCommandInfo& info, const std::vector<std::string>& words)
    : info_(info), words_(words) {}

const std::string& ScriptArgs::text(std::size_t i) const { return i < words_.size() ? words_[i] : kNone; }

std::string ScriptArgs::nameOf(std::size_t i) const {
  // With the usage "int|float|string KEY VALUE", index 1 gives "KEY", while index 0 holds a bar
  // and becomes "argument 1".
  const auto names = usageWords(info_.usage);
  // A word that spells its choices or its form ("on|off", "#rrggbb") names nothing.
  if (i < names.size() && names[i].find_first_of("|#") == std::string::npos) return names[i];
  return fmt::format("argument {}", i + 1);
}

void ScriptArgs::fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
}

float ScriptArgs::number(std::size_t i) {
  const std::string& s = text(i);
  float value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole word must be used up: "12px" stops at the p and is refused. from_chars also accepts
  // "inf" and "nan", which isfinite() turns away.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
    fail(fmt::format("{} must be a number, not \"{}\"", nameOf(i), s));
    return 0;
  }
  return value;
}

float ScriptArgs::number(std::size_t i, float min, float max) {
  const std::string& s = text(i);
  float value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (ec != std::errc() || end != s.data() + s.size() || !(value >= min && value <= max)) {
    fail(fmt::format("{} must be a number from {} to {}, not \"{}\"", nameOf(i), min, max, s));
    return 0;
  }
  return value;
}

long long ScriptArgs::whole(std::size_t i, long long min, long long max) {
  const std::string& s = text(i);
  long long value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // "1.5" stops at the dot, and a number too big for long long sets ec; both are refused.
  if (ec != std::errc() || end != s.data() + s.size() || value < min || value > max) {
    fail(fmt::format("{} must be a whole number from {} to {}, not \"{}\"", nameOf(i), min, max, s));
    return 0;
  }
  return value;
}

Vec2 ScriptArgs::position(std::size_t x, std::size_t y) {
  const float px = number(x, -kMaxPosition, kMaxPosition);
  const float py = number(y, -kMaxPosition, kMaxPosition);
  return {px, py};
}

Color ScriptArgs::color(std::size_t i) {
  const std::string& s = text(i);
  unsigned rgb = 0;
  // The end pointer reaches the seventh character only if all six digits are hex; "#12g456" stops
  // at the g.
  const bool hex = s.size() == 7 && s[0] == '#' &&
                   std::from_chars(s.data() + 1, s.data() + 7, rgb, 16).ptr == s.data() + 7;
  if (!hex) {
    fail(fmt::format("{} must be a colour #rrggbb, not \"{}\"", nameOf(i), s));
    return Color::black();
  }
  // "#ff8000" gives the bytes 255, 128 and 0.
  return Color::fromBytes(static_cast<int>((rgb >> 16) & 255), static_cast<int>((rgb >> 8) & 255),
                          static_cast<int>(rgb & 255));
}

int ScriptArgs::oneOf(std::size_t i, std::initializer_list<std::string_view> words) {
  const std::string& s = text(i);
  int index = 0;
  std::string choices;
  for (std::string_view w : words) {
    if (s == w) return index;
    // Builds the list for the message as it goes: "int", "float", "string" become "int, float or
    // string".
    choices += fmt::format("{}{}", index == 0 ? "" : index + 1 == static_cast<int>(words.size()) ? " or " : ", ", w);
    ++index;
  }
  fail(fmt::format("{} must be {}, not \"{}\"", nameOf(i), choices, s));
  // 0 is also the index of the first word, so only failed() tells the two apart.
  return 0;
}

}  // namespace engine
