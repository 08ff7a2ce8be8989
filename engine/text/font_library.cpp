/*
 * Turns a character, a boldness and a CJK form into an opened font face. The free functions ask
 * fontconfig which installed file fits and copy the answer into a FontFile; the class opens that
 * file through FreeType and owns the result in faces_. faceFor tries the preceding face, then the
 * named families in an order set by the character's script, then a system-wide search. roles_ and
 * fallback_ remember answers, failed ones included, as plain pointers into faces_, so a face must
 * stay there as long as the library is used.
 */
#include "engine/text/font_library.h"

#include "engine/base/log.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace engine {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct FontFile {
  std::string path;
  int index = 0;
  std::string family;
  bool bold = false;
};

bool hasFamily(FcPattern* font, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (lower(reinterpret_cast<const char*>(name)) == lower(family)) return true;
  }
  return false;
}

// Copies the strings, because fontconfig's pointers belong to `font`, which the callers destroy
// right afterwards. A pattern without a file gives none; a missing weight counts as regular and a
// missing family stays empty.
std::optional<FontFile> fileOf(FcPattern* font) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  FontFile out;
  out.path = reinterpret_cast<const char*>(file);
  int index = 0;
  if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
  FcChar8* family = nullptr;
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) {
    out.family = reinterpret_cast<const char*>(family);
  }
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
  out.bold = weight >= FC_WEIGHT_DEMIBOLD;
  return out;
}

// A pattern asking for scalable faces of the weight; the caller adds what else it wants.
FcPattern* weightPattern(bool bold) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  return pattern;
}

// The best installed match for `pattern` (consumed), or nullptr; the caller destroys it.
FcPattern* bestMatch(FcPattern* pattern) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  return match;
}

// The installed file of `family` in the wanted weight; when the family has no bold face the
// regular one is returned (and drawn emboldened). None when the family is not installed.
std::optional<FontFile> findFamily(const std::string& family, bool bold) {
  FcPattern* pattern = weightPattern(bold);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPattern* match = bestMatch(pattern);
  std::optional<FontFile> out;
  // Fontconfig answers with the closest face even when the family is absent, so a match counts
  // only if it carries the requested name.
  if (match && hasFamily(match, family)) {
    out = fileOf(match);
    if (out) out->family = family;
  }
  if (match) FcPatternDestroy(match);
  return out;
}

// Any installed face of the weight that has `c`, preferring sans-serif ones; with `c` = 0,
// the system's sans-serif face.
std::optional<FontFile> findCovering(char32_t c, bool bold) {
  FcPattern* pattern = weightPattern(bold);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  if (c != 0) {
    FcCharSet* set = FcCharSetCreate();
    FcCharSetAddChar(set, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, set);
    FcCharSetDestroy(set);
  }
  FcPattern* match = bestMatch(pattern);
  std::optional<FontFile> out;
  if (match) {
    FcCharSet* has = nullptr;
    // The character set only steers the match, so the face found is checked for `c`. `has` belongs
    // to `match` and must be read before that pattern is destroyed.
    if (c == 0 || (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, c))) {
      out = fileOf(match);
    }
    FcPatternDestroy(match);
  }
  return out;
}

bool isCjkScript(UScriptCode s) {
  return s == USCRIPT_HAN || s == USCRIPT_HIRAGANA || s == USCRIPT_KATAKANA ||
         s == USCRIPT_HANGUL || s == USCRIPT_BOPOMOFO || s == USCRIPT_KATAKANA_OR_HIRAGANA;
}

// Characters that belong to whatever text surrounds them: spaces, punctuation, digits and
// combining marks.
bool followsNeighbours(char32_t c) {
  const auto cp = static_cast<UChar32>(c);
  // Marks are tested before the script, since many have one of their own: the Thai vowel sign
  // U+0E31 is a mark with script Thai and still follows its base.
  if ((U_GET_GC_MASK(cp) & U_GC_M_MASK) != 0) return true;
  UErrorCode err = U_ZERO_ERROR;
  const UScriptCode s = uscript_getScript(cp, &err);
  return U_FAILURE(err) || s == USCRIPT_COMMON || s == USCRIPT_INHERITED;
}

}  // namespace

std::optional<CjkForm> cjkFormOf(std::string_view language) {
  const std::string tag = lower(language);
  // The prefix must be the whole first subtag: "ko" and "ko-KR" are Korean, while "kok" is not,
  // because a letter follows the prefix.
  auto starts = [&](std::string_view p) {
    return tag.size() >= p.size() && tag.compare(0, p.size(), p) == 0 &&
           (tag.size() == p.size() || tag[p.size()] == '-' || tag[p.size()] == '_');
  };
  if (starts("ja")) return CjkForm::Japanese;
  if (starts("ko")) return CjkForm::Korean;
  if (starts("zh")) {
    if (tag.find("hant") != std::string::npos || tag.find("-tw") != std::string::npos ||
        tag.find("_tw") != std::string::npos || tag.find("-hk") != std::string::npos ||
        tag.find("_hk") != std::string::npos || tag.find("-mo") != std::string::npos) {
      return CjkForm::Traditional;
    }
    return CjkForm::Simplified;
  }
  return std::nullopt;
}

FontLibrary& FontLibrary::shared() {
  // Never destroyed: faces may be asked for until the very end of the process.
  static FontLibrary* library = new FontLibrary();
  return *library;
}

// Start-up failures are stored rather than thrown: primary returns them as an error, and a null
// ft_ makes openFace return nullptr.
FontLibrary::FontLibrary() {
  if (FT_Init_FreeType(&ft_) != 0) {
    ft_ = nullptr;
    primaryError_ = "cannot start FreeType";
  }
  if (!FcInit()) primaryError_ = "cannot start fontconfig";
}

FontLibrary::~FontLibrary() {
  // Faces were opened on ft_, so they have to go before FreeType shuts down.
  faces_.clear();
  if (ft_) FT_Done_FreeType(ft_);
}

FontLibrary::Role FontLibrary::cjkRole(CjkForm form) {
  switch (form) {
    case CjkForm::Simplified: return Role::CjkSimplified;
    case CjkForm::Traditional: return Role::CjkTraditional;
    case CjkForm::Japanese: return Role::CjkJapanese;
    case CjkForm::Korean: return Role::CjkKorean;
  }
  return Role::CjkSimplified;
}

// Opens a file at most once per path and index. A failed open is stored as nullptr, so it is
// warned about once and later requests return at the lookup.
const FontFace* FontLibrary::openFace(const std::string& path, int index, const std::string& family,
                                      bool bold) {
  auto key = std::make_pair(path, index);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
  if (!ft_) return nullptr;
  auto face = FontFace::open(ft_, path, index, family, bold);
  if (!face) {
    log::warn("{}", face.error());
    faces_.emplace(key, nullptr);
    return nullptr;
  }
  log::info("font: {} {} from {}", family, bold ? "bold" : "regular", path);
  // Taken before the move empties the unique_ptr. The address stays valid, since only the
  // destructor removes entries from faces_.
  const FontFace* out = face->get();
  faces_.emplace(key, std::move(*face));
  return out;
}

const FontFace* FontLibrary::roleFace(Role role, bool bold) {
  Resolved& r = roles_[{role, bold}];
  if (r.tried) return r.face;
  // Set before the search, so a missing family is not looked for again on the next character.
  r.tried = true;
  // Indexed by the numeric value of Role: Main is 0 and CjkJapanese is 4, which gives "Noto Sans
  // CJK JP". Keep both lists in the same order.
  static const char* const kFamilies[] = {"Noto Sans", "Noto Sans Thai", "Noto Sans CJK SC",
                                          "Noto Sans CJK TC", "Noto Sans CJK JP", "Noto Sans CJK KR"};
  const std::string family = kFamilies[static_cast<int>(role)];
  std::optional<FontFile> file = findFamily(family, bold);
  if (!file && role == Role::Main) {
    // Without the main family, draw with whatever sans-serif face the system has.
    file = findCovering(0, bold);
    if (file) {
      log::warnOnce("font.main.missing", "font family \"Noto Sans\" is not installed (package "
                                         "fonts-noto-core); using \"" + file->family + "\" instead");
    }
  }
  // Marked bold only if bold was wanted and the file is bold. A regular file standing in for bold
  // stays unmarked, which is how faceFor knows to set syntheticBold.
  if (file) r.face = openFace(file->path, file->index, file->family, file->bold && bold);
  return r.face;
}

Result<const FontFace*> FontLibrary::primary(bool bold) {
  if (!primaryError_.empty()) return makeError("no font for text: " + primaryError_);
  if (const FontFace* face = roleFace(Role::Main, bold)) return face;
  if (bold) {
    if (const FontFace* face = roleFace(Role::Main, false)) return face;
  }
  return makeError("no font for text: fontconfig finds neither \"Noto Sans\" nor any other "
                   "scalable sans-serif font; install the package fonts-noto-core");
}

const FontFace* FontLibrary::systemFallback(char32_t c, bool bold) {
  auto& cache = fallback_[bold ? 1 : 0];
  if (auto it = cache.find(c); it != cache.end()) return it->second;
  const FontFace* face = nullptr;
  if (auto file = findCovering(c, bold)) {
    face = openFace(file->path, file->index, file->family, file->bold && bold);
    if (face && !face->has(c)) face = nullptr;
  }
  cache.emplace(c, face);
  return face;
}

FaceChoice FontLibrary::faceFor(char32_t c, bool bold, CjkForm form, const FontFace* previous) {
  auto choice = [&](const FontFace* face) {
    return FaceChoice{face, bold && face && !face->isBold()};
  };
  // A bold space after a regular face keeps that face and still gets syntheticBold, because
  // `choice` uses the current boldness.
  if (previous && followsNeighbours(c) && previous->has(c)) return choice(previous);

  UErrorCode err = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &err);
  const Role cjk = cjkRole(form);
  // The script's own family first, so that shared characters take the right form.
  std::vector<Role> order;
  if (U_SUCCESS(err) && script == USCRIPT_THAI) order = {Role::Thai, Role::Main};
  else if (U_SUCCESS(err) && isCjkScript(script)) order = {cjk, Role::Main};
  else order = {Role::Main, Role::Thai, cjk};
  // Adds the CJK families not yet listed, so no role is tried twice. Kana in Japanese text gives
  // JP, Main, SC, KR, TC.
  for (Role r : {Role::CjkSimplified, Role::CjkJapanese, Role::CjkKorean, Role::CjkTraditional}) {
    if (std::find(order.begin(), order.end(), r) == order.end()) order.push_back(r);
  }
  for (Role role : order) {
    if (const FontFace* face = roleFace(role, bold); face && face->has(c)) return choice(face);
    // The regular face of the same family comes before the next role: an emboldened glyph from the
    // right family is preferred to a true bold one from another.
    if (bold) {
      if (const FontFace* face = roleFace(role, false); face && face->has(c)) return choice(face);
    }
  }
  if (const FontFace* face = systemFallback(c, bold)) return choice(face);
  return {};
}

}  // namespace engine
