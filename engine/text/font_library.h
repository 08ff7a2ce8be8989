#pragma once
// FontLibrary: finds the fonts through fontconfig and picks a face for every character.
//
// The main family is "Noto Sans" (regular and bold; it covers Latin and Cyrillic). Thai uses
// "Noto Sans Thai"; Chinese, Japanese and Korean use "Noto Sans CJK SC", "JP", "KR" (or "TC"),
// chosen by the text's language. A character none of them has is looked up by fontconfig
// among all installed fonts. Families are resolved once and faces opened on first use.
// Main thread only.

#include "engine/base/result.h"
#include "engine/text/font_face.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Which regional form of the shared ideographs to draw.
enum class CjkForm { Simplified, Traditional, Japanese, Korean };

// The form a BCP 47 language tag asks for, or none when the tag is not Chinese, Japanese or
// Korean ("ja" and "ja-JP" give Japanese, "zh-TW" and "zh-Hant" Traditional, "zh" Simplified).
std::optional<CjkForm> cjkFormOf(std::string_view language);

struct FaceChoice {
  const FontFace* face = nullptr;  // nullptr: no installed font has the character
  bool syntheticBold = false;      // bold was asked for and the face is not bold
};

class FontLibrary {
 public:
  // The process-wide library (created on first use, never destroyed).
  static FontLibrary& shared();

  // The main face, or an error that says which fonts to install.
  Result<const FontFace*> primary(bool bold);

  // The face for `c` in text of the given boldness and regional form. `previous` is the face
  // of the preceding character: spaces, punctuation and combining marks stay in it when it
  // has them, so a run is not split needlessly and marks stay with their base.
  FaceChoice faceFor(char32_t c, bool bold, CjkForm form, const FontFace* previous);

  FT_LibraryRec_* freetype() const { return ft_; }

  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

 private:
  enum class Role { Main, Thai, CjkSimplified, CjkTraditional, CjkJapanese, CjkKorean };
  struct Resolved {
    bool tried = false;
    const FontFace* face = nullptr;
  };

  FontLibrary();
  ~FontLibrary();
  const FontFace* roleFace(Role role, bool bold);
  const FontFace* openFace(const std::string& path, int index, const std::string& family, bool bold);
  const FontFace* systemFallback(char32_t c, bool bold);
  static Role cjkRole(CjkForm form);

  FT_LibraryRec_* ft_ = nullptr;
  std::map<std::pair<Role, bool>, Resolved> roles_;
  std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces_;
  std::unordered_map<char32_t, const FontFace*> fallback_[2];
  std::string primaryError_;
};

}  // namespace engine
