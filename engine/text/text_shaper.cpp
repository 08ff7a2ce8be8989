/*
 * Turns marked-up text into one flat glyph list in text order. TextShaper::shape() settles the CJK
 * form and line breaks, picks a face for each visible character, merges neighbours with the same
 * face and weight into runs, and passes each run to shapeRun(), which answers from a cache or asks
 * HarfBuzz. Cached glyphs count clusters from the run's start, so shape() shifts them to indices
 * in the whole text. The cache and the run counter are process-wide and have no lock, so calls
 * must not overlap on several threads.
 */
#include "engine/text/text_shaper.h"

#include "engine/base/log.h"
#include "engine/text/font_library.h"
#include "engine/text/utf.h"

#include <hb.h>

#include <map>
#include <tuple>

namespace engine {
namespace {

std::uint64_t gShapedRuns = 0;

// Holds everything the shaped result depends on. A new input to shapeRun() must become a field
// here and join both ties in operator<, or runs that differ only in it would share glyphs.
struct RunKey {
  std::uint32_t face;
  bool syntheticBold;
  std::string language;
  std::u16string text;
  bool operator<(const RunKey& o) const {
    return std::tie(face, syntheticBold, language, text) < std::tie(o.face, o.syntheticBold, o.language, o.text);
  }
};

// Glyphs of one run, clusters counted from the run's start.
using RunGlyphs = std::vector<ShapedGlyph>;

std::map<RunKey, RunGlyphs>& runCache() {
  static std::map<RunKey, RunGlyphs> cache;
  return cache;
}
// There is no eviction of single runs: once 4096 are held, the next new run empties the whole map
// before it is stored.
constexpr std::size_t kRunCacheLimit = 4096;

bool isKana(char32_t c) { return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9D); }
bool isHangul(char32_t c) {
  return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

// A language that cjkFormOf() recognises wins. Otherwise the first kana or hangul decides, so Han
// characters ahead of it do not matter; text with neither, empty text included, counts as
// Simplified.
CjkForm guessForm(std::u16string_view text, const std::string& language) {
  if (auto form = cjkFormOf(language)) return *form;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 1;
    const char32_t c = codePointAt(text, i, &n);
    if (isKana(c)) return CjkForm::Japanese;
    if (isHangul(c)) return CjkForm::Korean;
    i += n;
  }
  return CjkForm::Simplified;
}

// Characters that start no glyph: line breaks and other controls (a tab is shaped as a space).
bool isInvisibleControl(char32_t c) {
  return (c < 0x20 && c != u'\t') || c == 0x7F || c == 0x2028 || c == 0x2029;
}

// Returns a copy, so shape() can shift the clusters without spoiling the cached glyphs, which must
// stay relative to the run.
RunGlyphs shapeRun(const FontFace& face, bool syntheticBold, const std::string& language,
                   std::u16string_view text) {
  RunKey key{face.id(), syntheticBold, language, std::u16string(text)};
  auto& cache = runCache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  // A tab becomes a space one unit for one, which keeps the cluster indices valid. The cache key
  // holds the text before this change.
  std::u16string units(text);
  for (char16_t& u : units) {
    if (u == u'\t') u = u' ';
  }
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(units.data()), static_cast<int>(units.size()), 0,
                      static_cast<int>(units.size()));
  // Direction and language are set first because the guess below fills in only properties that are
  // still unset, such as the script.
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  if (!language.empty()) hb_buffer_set_language(buffer, hb_language_from_string(language.c_str(), -1));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(face.shapingFont(), buffer, nullptr, 0);
  ++gShapedRuns;

  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  const float upem = static_cast<float>(face.unitsPerEm());
  // FreeType's emboldening widens a glyph by a 24th of an em; the pen moves on by as much.
  const float boldExtra = syntheticBold ? 1.0f / 24.0f : 0.0f;
  RunGlyphs glyphs;
  glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    ShapedGlyph g;
    g.face = &face;
    g.glyph = info[i].codepoint;
    g.cluster = info[i].cluster;
    // Font units become ems: 500 of 1000 units is 0.5, or about 0.542 with synthetic bold. A zero
    // advance stays zero, so a combining mark does not push the pen on.
    g.advance = static_cast<float>(pos[i].x_advance) / upem + (pos[i].x_advance != 0 ? boldExtra : 0.0f);
    g.offset = {static_cast<float>(pos[i].x_offset) / upem, static_cast<float>(pos[i].y_offset) / upem};
    g.syntheticBold = syntheticBold;
    glyphs.push_back(g);
  }
  // The info and pos arrays belong to the buffer, so it can go only after the loop has copied
  // them.
  hb_buffer_destroy(buffer);
  if (cache.size() >= kRunCacheLimit) cache.clear();
  cache.emplace(std::move(key), glyphs);
  return glyphs;
}

}  // namespace

std::uint64_t TextShaper::shapedRunCount() { return gShapedRuns; }

void TextShaper::clearCache() { runCache().clear(); }

ShapedText TextShaper::shape(std::shared_ptr<const MarkupText> markup, bool bold, const std::string& language) {
  ShapedText out;
  out.markup = markup;
  const std::u16string& text = markup->text;
  const CjkForm form = guessForm(text, language);
  // A guessed Japanese or Korean form also supplies the locale for line breaking. Shaping further
  // down still receives the caller's language, which may be empty.
  std::string locale = language;
  if (locale.empty() && form == CjkForm::Japanese) locale = "ja";
  if (locale.empty() && form == CjkForm::Korean) locale = "ko";
  out.breaks = findBreaks(text, locale);

  FontLibrary& fonts = FontLibrary::shared();
  auto primary = fonts.primary(bold);
  // Without a main face the result carries the breaks and the error but no glyphs, and its primary
  // stays null.
  if (!primary) {
    out.error = primary.error();
    log::warnOnce("text.nofont", out.error);
    return out;
  }
  out.primary = *primary;

  // Itemise: [start, end) runs of one face and weight; characters without a face and
  // controls make runs of their own.
  struct Run {
    std::size_t start, end;
    FaceChoice choice;
    bool invisible;
    bool sprite;
  };
  std::vector<Run> runs;
  const FontFace* previous = nullptr;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 1;
    const char32_t c = codePointAt(text, i, &n);
    const TextStyle& style = markup->styleAt(i);
    Run r{i, i + n, {}, false, false};
    if (style.sprite >= 0 && c == kSpriteCharacter) {
      r.sprite = true;
      // The next character is then chosen with no previous face to follow. A control, by contrast,
      // leaves the previous face in place.
      previous = nullptr;
    } else if (isInvisibleControl(c)) {
      r.invisible = true;
    } else {
      r.choice = fonts.faceFor(c, bold || style.bold, form, previous);
      if (!r.choice.face) {
        // Drawn as the main face's missing-glyph box.
        r.choice = {out.primary, false};
      }
      previous = r.choice.face;
    }
    // Sprites and controls never join, so two stars in a row give two glyphs. Other style changes,
    // such as colour, do not split a run.
    const bool joins = !runs.empty() && !r.sprite && !r.invisible && !runs.back().sprite && !runs.back().invisible &&
                       runs.back().choice.face == r.choice.face &&
                       runs.back().choice.syntheticBold == r.choice.syntheticBold;
    if (joins) runs.back().end = r.end;
    else runs.push_back(r);
    i += n;
  }

  for (const Run& r : runs) {
    if (r.sprite || r.invisible) {
      // An invisible control still gets a glyph with no face and no advance, so its text index
      // appears among the clusters.
      ShapedGlyph g;
      g.cluster = static_cast<std::uint32_t>(r.start);
      g.sprite = r.sprite;
      g.glyph = r.sprite ? static_cast<std::uint32_t>(markup->styleAt(r.start).sprite) : 0;
      g.advance = r.sprite ? kSpriteAdvance : 0.0f;
      out.glyphs.push_back(g);
      continue;
    }
    RunGlyphs glyphs = shapeRun(*r.choice.face, r.choice.syntheticBold, language,
                                std::u16string_view(text).substr(r.start, r.end - r.start));
    for (ShapedGlyph& g : glyphs) {
      // In a run that starts at index 5, cluster 2 becomes 7.
      g.cluster += static_cast<std::uint32_t>(r.start);
      out.glyphs.push_back(g);
    }
  }
  return out;
}

}  // namespace engine
