/*
 * Reads tagged UTF-8 text once from left to right and builds UTF-16 units with a style index and a
 * source byte offset beside each unit. At a "<" the text up to the next ">" is cut into name and
 * value and applied to per-kind stacks; their latest entries give the running style, which a table
 * turns into an index. A refused tag changes no stack and falls through to the character path, so
 * its "<" comes out as text and scanning resumes right after it. The stacks must be updated before
 * the style index is looked up.
 */
#include "engine/text/markup.h"

#include "engine/text/utf.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <tuple>

namespace engine {
namespace {

struct Tag {
  bool closing = false;
  std::string name;  // lower case
  // Unset for "<link>", set but empty for "<link=>"; apply() tells the two apart, so "<b=>" is
  // refused while "<b>" is accepted.
  std::optional<std::string> value;
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The parts of "<...>" between the brackets, or none when it is not shaped like a tag.
std::optional<Tag> splitTag(std::string_view inner) {
  Tag tag;
  inner = trim(inner);
  // Spaces are trimmed before the slash but not after it: "< /b>" closes bold, while "</ b>"
  // yields an empty name and stays text.
  if (!inner.empty() && inner.front() == '/') {
    tag.closing = true;
    inner.remove_prefix(1);
  }
  std::size_t n = 0;
  while (n < inner.size()) {
    const char c = inner[n];
    // The name ends at the first character that is neither a letter nor a hyphen, and what follows
    // must then be "=". "<h1>" gives the name "h" and is refused because of the "1".
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')) break;
    tag.name.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    ++n;
  }
  if (tag.name.empty()) return std::nullopt;
  std::string_view rest = trim(inner.substr(n));
  if (rest.empty()) return tag;
  if (rest.front() != '=') return std::nullopt;
  rest = trim(rest.substr(1));
  // One matching outer pair is removed. The size test keeps a lone quote from counting as both
  // ends of a pair; it drops to the next branch and is refused.
  if (rest.size() >= 2 && (rest.front() == '"' || rest.front() == '\'') && rest.back() == rest.front()) {
    rest = rest.substr(1, rest.size() - 2);
  } else if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'' || rest.back() == '"' ||
                               rest.back() == '\'')) {
    return std::nullopt;  // an unbalanced quote
  }
  tag.value = std::string(rest);
  return tag;
}

// The whole string must be one number: from_chars takes neither leading spaces nor a "+", and
// leftover characters are refused. An infinite value passes here and is cut down by the limits in
// parseAmount().
std::optional<float> parseNumber(std::string_view s) {
  if (s.empty()) return std::nullopt;
  float v = 0.0f;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  if (!(v >= 0.0f)) return std::nullopt;  // negative or NaN
  return v;
}

struct Amount {
  float value;
  bool relative;  // a fraction of the normal amount; otherwise units
};

// "N%" (relative), "Nem" (relative, N times), "N" or "Npx" (units).
std::optional<Amount> parseAmount(std::string_view s, float maxRelative, float maxUnits) {
  s = trim(s);
  auto endsWith = [&](std::string_view suffix) {
    // Strictly longer than the suffix, so a bare "em" or "px" is not stripped to nothing; it fails
    // as a number instead. Suffixes match in lower case.
    return s.size() > suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
  };
  if (endsWith("%")) {
    auto v = parseNumber(s.substr(0, s.size() - 1));
    if (!v) return std::nullopt;
    // "150%" becomes 1.5 relative. With the limit of 10 that apply() passes, "2000%" is 20 and is
    // cut to 10 instead of being refused.
    return Amount{std::min(*v / 100.0f, maxRelative), true};
  }
  if (endsWith("em")) {
    auto v = parseNumber(s.substr(0, s.size() - 2));
    if (!v) return std::nullopt;
    return Amount{std::min(*v, maxRelative), true};
  }
  if (endsWith("px")) s.remove_suffix(2);
  auto v = parseNumber(s);
  if (!v) return std::nullopt;
  return Amount{std::min(*v, maxUnits), false};
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> parseColor(std::string_view s) {
  s = trim(s);
  if (s.size() >= 2 && s.front() == '#') {
    const std::string_view hex = s.substr(1);
    std::array<int, 8> d{};
    // Bounded by both lengths, so a longer string cannot write past the array; the switch below
    // then refuses it by its length.
    for (std::size_t i = 0; i < hex.size() && i < d.size(); ++i) {
      d[i] = hexDigit(hex[i]);
      if (d[i] < 0) return std::nullopt;
    }
    switch (hex.size()) {
      // A single digit stands for a doubled one, and 17 does that: "#f80" gives 15*17 = 255, 8*17
      // = 136 and 0, the same as "#ff8800".
      case 3: return Color::fromBytes(d[0] * 17, d[1] * 17, d[2] * 17);
      case 4: return Color::fromBytes(d[0] * 17, d[1] * 17, d[2] * 17, d[3] * 17);
      case 6: return Color::fromBytes(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
      case 8:
        return Color::fromBytes(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], d[6] * 16 + d[7]);
      default: return std::nullopt;
    }
  }
  static const std::map<std::string, Color, std::less<>> kNames = {
      {"black", Color::fromBytes(0, 0, 0)},       {"white", Color::fromBytes(255, 255, 255)},
      {"red", Color::fromBytes(255, 0, 0)},       {"green", Color::fromBytes(0, 255, 0)},
      {"blue", Color::fromBytes(0, 0, 255)},      {"yellow", Color::fromBytes(255, 255, 0)},
      {"orange", Color::fromBytes(255, 128, 0)},  {"purple", Color::fromBytes(160, 32, 240)},
  };
  std::string lower(s);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (auto it = kNames.find(lower); it != kNames.end()) return it->second;
  return std::nullopt;
}

// The running state of the tag stacks while the text is read.
class StyleState {
 public:
  // Applies a tag; false when it is not a known, well-formed tag (then it stays as text).
  bool apply(const Tag& tag, MarkupText& out, bool& emitSprite) {
    // Values are parsed before anything is pushed, so a tag that returns false leaves the stacks
    // and the link list as they were.
    const std::string& n = tag.name;
    if (tag.closing) {
      if (tag.value) return false;
      if (n == "b") return pop(bold_);
      if (n == "u") return pop(underline_);
      if (n == "s") return pop(strike_);
      if (n == "size") return pop(sizes_);
      if (n == "line-height") return pop(lineHeights_);
      if (n == "color") return pop(colors_);
      if (n == "link") return pop(links_);
      return false;
    }
    if (n == "b" || n == "u" || n == "s") {
      if (tag.value) return false;
      // Counters do the work of stacks here because these tags carry no value: in "<b><b>x</b>y"
      // the "y" is still bold.
      ++(n == "b" ? bold_ : n == "u" ? underline_ : strike_);
      return true;
    }
    if (!tag.value && n != "link") return false;
    if (n == "size") {
      auto a = parseAmount(*tag.value, 10.0f, 1000.0f);
      if (!a) return false;
      sizes_.push_back(*a);
      return true;
    }
    if (n == "line-height") {
      auto a = parseAmount(*tag.value, 10.0f, 10000.0f);
      if (!a) return false;
      lineHeights_.push_back(*a);
      return true;
    }
    if (n == "color") {
      auto c = parseColor(*tag.value);
      if (!c) return false;
      colors_.push_back(*c);
      return true;
    }
    if (n == "sprite") {
      if (trim(*tag.value) != "0") return false;  // the star is the only sprite
      emitSprite = true;
      return true;
    }
    if (n == "link") {
      // Each opening link gets its own entry, even with a repeated or missing id, so two
      // neighbouring links with the same id remain separate regions.
      out.links.push_back(tag.value.value_or(std::string()));
      links_.push_back(static_cast<int>(out.links.size()) - 1);
      return true;
    }
    return false;
  }

  // Takes the latest entry of each kind and does not combine nested ones: "<size=50%>" inside
  // "<size=50%>" gives 0.5, not 0.25.
  TextStyle current() const {
    TextStyle s;
    s.bold = bold_ > 0;
    s.underline = underline_ > 0;
    s.strike = strike_ > 0;
    if (!sizes_.empty()) {
      const Amount& a = sizes_.back();
      if (a.relative) s.sizeScale = a.value;
      else s.sizeUnits = std::max(a.value, 1e-3f);
    }
    if (!lineHeights_.empty()) {
      const Amount& a = lineHeights_.back();
      if (a.relative) s.lineHeightScale = a.value;
      else s.lineHeightUnits = std::max(a.value, 1e-3f);
    }
    if (!colors_.empty()) {
      s.hasColor = true;
      s.color = colors_.back();
    }
    if (!links_.empty()) s.link = links_.back();
    return s;
  }

 private:
  // Returns true even with nothing open, so a stray closing tag is swallowed rather than shown.
  static bool pop(int& depth) {
    if (depth > 0) --depth;
    return true;
  }
  template <class T>
  static bool pop(std::vector<T>& stack) {
    if (!stack.empty()) stack.pop_back();
    return true;
  }
  int bold_ = 0, underline_ = 0, strike_ = 0;
  std::vector<Amount> sizes_, lineHeights_;
  std::vector<Color> colors_;
  std::vector<int> links_;
};

class StyleTable {
 public:
  explicit StyleTable(MarkupText& out) : out_(out) {
    // Registers the plain style as index 0, which last_ and parseMarkup()'s currentStyle both
    // start from. The list of styles must be empty at this point.
    out_.styles.push_back(TextStyle{});
    index_.emplace(key(out_.styles[0]), 0);
  }
  std::uint32_t indexOf(const TextStyle& s) {
    // Shortcut for repeated lookups of the same style, which avoids the map search.
    if (s == out_.styles[last_]) return last_;
    // The current list size is the index the style will have if it is new, so the push must follow
    // whenever the map really added an entry.
    auto [it, added] = index_.emplace(key(s), static_cast<std::uint32_t>(out_.styles.size()));
    if (added) out_.styles.push_back(s);
    last_ = it->second;
    return last_;
  }

 private:
  using Key = std::tuple<bool, bool, bool, float, float, bool, float, float, float, float, float, float, int, int>;
  // Has to cover each field of TextStyle; with one left out, two styles differing in that field
  // alone would share an index.
  static Key key(const TextStyle& s) {
    return {s.bold, s.underline, s.strike, s.sizeScale, s.sizeUnits, s.hasColor, s.color.r, s.color.g,
            s.color.b, s.color.a, s.lineHeightScale, s.lineHeightUnits, s.link, s.sprite};
  }
  MarkupText& out_;
  std::map<Key, std::uint32_t> index_;
  std::uint32_t last_ = 0;
};

}  // namespace

MarkupText parseMarkup(std::string_view source, MarkupMode mode) {
  MarkupText out;
  out.text.reserve(source.size());
  out.styleIndex.reserve(source.size());
  out.sourceOffset.reserve(source.size() + 1);
  StyleState state;
  StyleTable table(out);
  std::uint32_t currentStyle = 0;

  // Keeps the three per-unit arrays in step. Both halves of a surrogate pair get the offset of the
  // character's first byte.
  auto emit = [&](std::u16string_view units, std::size_t offset, std::uint32_t style) {
    for (char16_t u : units) {
      out.text.push_back(u);
      out.styleIndex.push_back(style);
      out.sourceOffset.push_back(static_cast<std::uint32_t>(offset));
    }
  };

  std::size_t i = 0;
  while (i < source.size()) {
    if (mode == MarkupMode::Rich && source[i] == '<') {
      const std::size_t close = source.find('>', i + 1);
      // A tag never spans another "<": "a < b <b>" keeps the first "<" as text.
      const std::size_t nextOpen = source.find('<', i + 1);
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
        if (auto tag = splitTag(source.substr(i + 1, close - i - 1))) {
          bool sprite = false;
          if (state.apply(*tag, out, sprite)) {
            currentStyle = table.indexOf(state.current());
            if (sprite) {
              TextStyle s = state.current();
              // Set on a copy, so the sprite mark applies to this one character and the text after
              // it keeps the running style.
              s.sprite = 0;
              const std::u16string_view one(&kSpriteCharacter, 1);
              emit(one, i, table.indexOf(s));
              table.indexOf(state.current());
            }
            i = close + 1;
            continue;
          }
        }
      }
    }
    const std::size_t start = i;
    const char32_t c = decodeUtf8(source, i);
    // decodeUtf8 has already moved i past the CR, so continuing drops it and the LF is read next
    // with its own offset. A CR on its own is kept.
    if (c == U'\r' && i < source.size() && source[i] == '\n') continue;  // CR LF reads as LF
    std::u16string units;
    appendUtf16(units, c);
    emit(units, start, currentStyle);
  }
  // The extra entry lets the position after the last unit be mapped back to the source as well.
  out.sourceOffset.push_back(static_cast<std::uint32_t>(source.size()));
  return out;
}

}  // namespace engine
