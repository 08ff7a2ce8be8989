#include "engine/text/line_breaker.h"

#include "engine/base/log.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>

namespace engine {
namespace {

struct Iterators {
  std::unique_ptr<icu::BreakIterator> line;
  std::unique_ptr<icu::BreakIterator> character;
};

// Creating an iterator loads rules and dictionaries, so one pair is kept per locale.
Iterators& iteratorsFor(const std::string& locale) {
  static std::map<std::string, Iterators> cache;
  auto it = cache.find(locale);
  if (it != cache.end()) return it->second;
  Iterators its;
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale loc = icu::Locale::forLanguageTag(locale, status);
  if (U_FAILURE(status)) loc = icu::Locale::getRoot();
  status = U_ZERO_ERROR;
  its.line.reset(icu::BreakIterator::createLineInstance(loc, status));
  if (U_FAILURE(status)) {
    log::warnOnce("text.linebreak." + locale, std::string("ICU has no line breaking rules for locale '") +
                                                  locale + "': " + u_errorName(status));
    its.line.reset();
  }
  status = U_ZERO_ERROR;
  its.character.reset(icu::BreakIterator::createCharacterInstance(loc, status));
  if (U_FAILURE(status)) its.character.reset();
  return cache.emplace(locale, std::move(its)).first->second;
}

// Line feed, vertical tab, form feed, next line, line and paragraph separators, and a carriage
// return that is not followed by a line feed.
bool isMandatoryBreak(std::u16string_view t, std::size_t i) {
  const char16_t u = t[i];
  if (u == u'\r') return i + 1 >= t.size() || t[i + 1] != u'\n';
  return u == u'\n' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isHangul(char16_t u) {
  return (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0x1100 && u <= 0x11FF) || (u >= 0x3130 && u <= 0x318F);
}

}  // namespace

TextBreaks findBreaks(std::u16string_view text, const std::string& locale) {
  TextBreaks out;
  const std::size_t n = text.size();
  out.line.assign(n + 1, BreakKind::None);
  out.grapheme.assign(n + 1, 0);
  out.grapheme[0] = 1;
  out.grapheme[n] = 1;
  if (n == 0) return out;

  const icu::UnicodeString s(false, text.data(), static_cast<int32_t>(n));
  Iterators& its = iteratorsFor(locale);
  if (its.line) {
    its.line->setText(s);
    for (int32_t b = its.line->first(); b != icu::BreakIterator::DONE; b = its.line->next()) {
      if (b <= 0 || b > static_cast<int32_t>(n)) continue;
      // Mandatory breaks are marked below from the characters themselves: the rule status
      // of dictionary (Thai) boundaries repeats that of the rule before them.
      out.line[static_cast<std::size_t>(b)] = BreakKind::Soft;
    }
  } else {
    for (std::size_t i = 1; i < n; ++i) {
      if (text[i - 1] == u' ') out.line[i] = BreakKind::Soft;
    }
  }
  // Every line break character ends its line, whatever the rules say.
  for (std::size_t i = 0; i < n; ++i) {
    if (isMandatoryBreak(text, i)) out.line[i + 1] = BreakKind::Hard;
    else if (text[i] == u'\uFFFC' && out.line[i + 1] == BreakKind::Soft) out.line[i + 1] = BreakKind::None;
  }
  // Korean lines break between words, not inside them (the usual Korean typesetting).
  if (locale == "ko" || locale.rfind("ko-", 0) == 0 || locale.rfind("ko_", 0) == 0) {
    for (std::size_t i = 1; i < n; ++i) {
      if (out.line[i] == BreakKind::Soft && isHangul(text[i - 1]) && isHangul(text[i])) out.line[i] = BreakKind::None;
    }
  }
  if (its.character) {
    its.character->setText(s);
    for (int32_t b = its.character->first(); b != icu::BreakIterator::DONE; b = its.character->next()) {
      if (b >= 0 && b <= static_cast<int32_t>(n)) out.grapheme[static_cast<std::size_t>(b)] = 1;
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      if (!(text[i] >= 0xDC00 && text[i] <= 0xDFFF)) out.grapheme[i] = 1;
    }
  }
  // The end of the text is no break opportunity: nothing follows it.
  if (out.line[n] == BreakKind::Soft) out.line[n] = BreakKind::None;
  // Kept after the last character so a trailing line break still opens an empty line.
  return out;
}

}  // namespace engine
