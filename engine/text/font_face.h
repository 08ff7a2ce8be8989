#pragma once
// FontFace: one face of a font file, open in FreeType (for glyph pictures) and HarfBuzz (for
// shaping and coverage). Metrics are in ems (fractions of the font size).

#include "engine/base/result.h"

#include <cstdint>
#include <memory>
#include <string>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace engine {

struct FontMetrics {
  float ascender = 0.8f;            // above the baseline
  float descender = 0.2f;           // below the baseline (positive)
  float lineGap = 0.0f;
  float underlinePosition = -0.1f;  // centre of the underline, negative below the baseline
  float underlineThickness = 0.05f;
  float strikeoutPosition = 0.3f;   // centre of the strike-through line
  float strikeoutThickness = 0.05f;
};

class FontFace {
 public:
  // Opens face `index` of the file; `family` and `bold` describe it for logs and choices.
  static Result<std::unique_ptr<FontFace>> open(FT_LibraryRec_* library, const std::string& path,
                                                int index, std::string family, bool bold);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // A process-unique number (keys of glyph caches).
  std::uint32_t id() const { return id_; }
  const std::string& path() const { return path_; }
  int index() const { return index_; }
  const std::string& family() const { return family_; }
  // Whether the face itself is bold (no emboldening needed).
  bool isBold() const { return bold_; }
  const FontMetrics& metrics() const { return metrics_; }
  int unitsPerEm() const { return unitsPerEm_; }

  // The glyph for a character, 0 when the face lacks it.
  std::uint32_t glyphFor(char32_t c) const;
  bool has(char32_t c) const { return glyphFor(c) != 0; }

  hb_font_t* shapingFont() const { return hbFont_; }
  FT_FaceRec_* rasterFace() const { return ftFace_; }

 private:
  FontFace() = default;
  std::uint32_t id_ = 0;
  std::string path_;
  int index_ = 0;
  std::string family_;
  bool bold_ = false;
  int unitsPerEm_ = 1000;
  FontMetrics metrics_;
  hb_font_t* hbFont_ = nullptr;
  FT_FaceRec_* ftFace_ = nullptr;
};

}  // namespace engine
